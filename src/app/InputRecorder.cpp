/*
 * Writes a header line, one line per frame and a trailer, encoding each frame with the previous
 * one at hand. WriteLine adds the header and frames to a running checksum, which Finish stores in
 * the trailer. A write error is remembered until Finish reports it.
 */
#include "app/InputRecorder.hpp"

#include "app/RecordingFormat.hpp"

namespace kerbside {

InputRecorder::~InputRecorder() {
    Finish();
}

bool InputRecorder::Open(const std::string& path, const RecordingHeader& header) {
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file)
        return false;
    WriteLine(RecordingFormat::HeaderToJson(header).dump());
    return !m_failed;
}

void InputRecorder::Write(const FrameInput& frame) {
    if (!m_file)
        return;
    WriteLine(RecordingFormat::FrameToJson(m_previous, frame).dump());
    m_previous = frame;
    ++m_frames;
}

bool InputRecorder::Finish() {
    if (!m_file)
        return false;
    // Bypasses WriteLine because the trailer carries the checksum and so cannot be part of it.
    std::string trailer = RecordingFormat::TrailerToJson(m_frames, m_crc.value()).dump() + "\n";
    m_failed |= std::fputs(trailer.c_str(), m_file) < 0;
    m_failed |= std::fclose(m_file) != 0;
    m_file = nullptr;
    return !m_failed;
}

void InputRecorder::WriteLine(const std::string& line) {
    std::string text = line + "\n";
    m_crc.Add(text);
    m_failed |= std::fwrite(text.data(), 1, text.size(), m_file) != text.size();
}

} // namespace kerbside
