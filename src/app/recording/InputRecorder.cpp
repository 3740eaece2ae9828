/*
 * Streams a recording to disk as JSON lines: a header, one line per frame, then a trailer. The
 * lines before the trailer pass through one function that adds them to the checksum and byte
 * count, which the trailer and the length limit rely on.
 */
#include "app/recording/InputRecorder.hpp"

#include <cerrno>
#include <cstring>

#include "app/recording/RecordingFormat.hpp"

namespace kerbside {

InputRecorder::~InputRecorder() {
    Finish();
}

bool InputRecorder::Open(const std::string& path, const RecordingHeader& header) {
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) {
        Check(false);
        return false;
    }
    WriteLine(RecordingFormat::HeaderToJson(header).dump());
    return !m_failed;
}

void InputRecorder::Write(const FrameInput& frame) {
    if (!m_file)
        return;
    WriteLine(RecordingFormat::FrameToJson(m_previous, frame).dump());
    // The next line holds only what differs from this frame, so this is kept after the line above
    // has used the old one.
    m_previous = frame;
    ++m_frames;
    m_seconds += frame.seconds;
}

bool InputRecorder::Finish() {
    if (!m_file)
        return false;
    // Written without WriteLine, because the checksum covers only the lines before it.
    std::string trailer = RecordingFormat::TrailerToJson(m_frames, m_crc.value()).dump() + "\n";
    Check(std::fputs(trailer.c_str(), m_file) >= 0);
    // Closing flushes buffered bytes, so a full disk may first show here.
    Check(std::fclose(m_file) == 0);
    m_file = nullptr;
    return !m_failed;
}

void InputRecorder::WriteLine(const std::string& line) {
    std::string text = line + "\n";
    m_crc.Add(text);
    m_bytes += text.size();
    Check(std::fwrite(text.data(), 1, text.size(), m_file) == text.size());
}

void InputRecorder::Check(bool written) {
    if (written || m_failed)
        return;
    m_failed = true;
    m_failure = errno;
}

bool InputRecorder::full() const {
    // Room for the longest frame and the closing line.
    return m_frames >= RecordingFormat::kMostFrames ||
           m_seconds + RecordingFormat::kLongestFrameSeconds > RecordingFormat::kLongestPlaySeconds ||
           m_bytes + (64u << 10) > RecordingFormat::kLargestFile;
}

std::string InputRecorder::failure() const {
    return m_failure ? std::strerror(m_failure) : "a write failed";
}

} // namespace kerbside
