/*
 * Loads an input recording and hands out its frames one at a time. Whether it comes from a file or
 * from text, the stream is gone through twice before the caller gets the object: first as raw
 * lines for length, count and checksum, then with each frame parsed against the one before it. It
 * is then wound back so that NextFrame can repeat the parse while the game plays. The steps share
 * the stream's position and one line buffer, so their order matters, and the first that fails ends
 * the load with its reason in the error string.
 */
#include "app/recording/InputRecording.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "app/Crc32.hpp"
#include "app/QuickFrameReader.hpp"
#include "app/recording/RecordingFormat.hpp"

namespace kerbside {
namespace {

using Json = nlohmann::json;

// EndOfText means nothing followed the last newline; Unterminated means bytes did, which is how a
// file cut off in the middle of a line shows itself.
enum class LineEnd { Newline, EndOfText, Unterminated, TooLong };

// One line without its line end; a line longer than any recording holds is not read to its end.
LineEnd ReadLine(std::istream& in, std::string& line) {
    line.clear();
    // Reading the buffer directly sets no eof or fail flag on the stream, so the end is known only
    // from the value returned here.
    std::streambuf& bytes = *in.rdbuf();
    for (;;) {
        const int c = bytes.sbumpc();
        if (c == std::char_traits<char>::eof())
            return line.empty() ? LineEnd::EndOfText : LineEnd::Unterminated;
        if (c == '\n')
            return LineEnd::Newline;
        // Tested before the byte is stored: a line of exactly the longest length still passes if a
        // newline comes next, and one more byte makes it too long.
        if (line.size() >= RecordingFormat::kLongestLine)
            return LineEnd::TooLong;
        line.push_back(static_cast<char>(c));
    }
}

// Looked at before the line is parsed: a JSON value nested thousands deep costs a parser (and
// whatever prints or frees it) as much stack as it likes.
bool NestsTooDeep(std::string_view line) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : line) {
        // Brackets inside a string are text, not nesting. In ["a\"["] the escaped quote does not
        // end the string, so the second bracket is passed over and the depth never exceeds 1.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > RecordingFormat::kDeepestNesting)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Does not throw on bad JSON: a line nested too deep gives null and a malformed one a discarded
// value. Neither is an object or an array, so the callers' type checks refuse both.
Json ParseLine(std::string_view line) {
    if (NestsTooDeep(line))
        return Json();
    return Json::parse(line.begin(), line.end(), nullptr, false);
}

// The quick reader turning a line down is no error, it only means the line needs the full parser.
// The reason is therefore set only by the steps after it.
bool ReadFrame(std::string_view line, const FrameInput& previous, FrameInput& frame, std::string& why) {
    if (QuickFrameReader::Read(line, previous, frame))
        return true;
    if (NestsTooDeep(line)) {
        why = "nested deeper than " + std::to_string(RecordingFormat::kDeepestNesting);
        return false;
    }
    return RecordingFormat::FrameFromJson(ParseLine(line), previous, frame, why);
}

// The types are checked here so that CheckLines can read the count and compare the checksum
// without a throw. A frame line is an array and cannot pass for a trailer.
bool IsTrailer(const Json& j) {
    return j.is_object() && j.size() == 1 && j.contains("end") && j["end"].is_object() &&
           j["end"].contains("frames") && j["end"]["frames"].is_number_unsigned() &&
           j["end"].contains("crc32") && j["end"]["crc32"].is_string();
}

const std::string kCutOff =
    "it is cut off before its last line (the recording was not finished, or the file is truncated)";

std::string LineNumber(long long frames) {
    return std::to_string(frames + 1); // the header is line 1
}

} // namespace

std::optional<InputRecording> InputRecording::Load(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    // With an error code these calls report failure instead of throwing, so it can become a
    // sentence for the caller.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = fs::exists(path, ec) ? "it is not a file" : "there is no such file";
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        error = "it cannot be read";
        return std::nullopt;
    }
    if (size == 0) {
        error = "the file is empty";
        return std::nullopt;
    }
    // A cheap refusal before any reading. CheckLines counts the bytes again as it goes, which also
    // covers text given to Parse.
    if (size > RecordingFormat::kLargestFile) {
        error = "it is larger than " + std::to_string(RecordingFormat::kLargestFile >> 20) +
                " MiB, more than any game of Kerbside records";
        return std::nullopt;
    }
    auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*in) {
        error = "it cannot be read";
        return std::nullopt;
    }
    InputRecording recording(std::move(in));
    if (!recording.Check(error))
        return std::nullopt;
    return recording;
}

std::optional<InputRecording> InputRecording::Parse(const std::string& text, std::string& error) {
    InputRecording recording(std::make_unique<std::istringstream>(text));
    if (!recording.Check(error))
        return std::nullopt;
    return recording;
}

bool InputRecording::ReadHeader(nlohmann::json& header, std::string& error) {
    const LineEnd headerEnd = ReadLine(*m_in, m_line);
    if (headerEnd == LineEnd::EndOfText) {
        error = "the file is empty";
        return false;
    }
    if (headerEnd == LineEnd::TooLong || NestsTooDeep(m_line)) {
        error = "it is not a Kerbside input recording (its first line is longer or nested deeper than any "
                "recording's)";
        return false;
    }
    header = ParseLine(m_line);
    if (!header.is_object() || !header.contains("recording") ||
        header["recording"] != RecordingFormat::kMagic) {
        error = "it is not a Kerbside input recording";
        return false;
    }
    if (!header.contains("format") || header["format"] != RecordingFormat::kFormat) {
        // Only an integer is quoted in the message; any other value, or none, is shown as a
        // question mark.
        const bool readable = header.contains("format") && header["format"].is_number_integer();
        error = "it was recorded in format " + (readable ? header["format"].dump() : std::string("?")) +
                ", this game reads format " + std::to_string(RecordingFormat::kFormat);
        return false;
    }
    // Tested last, so that a foreign file or another format is named as such even when its only
    // line has no newline.
    if (headerEnd != LineEnd::Newline) {
        error = kCutOff;
        return false;
    }
    // The newline is not in the buffer, hence the one more: a header of 300 bytes puts the first
    // frame at offset 301.
    m_firstFrameAt = static_cast<std::streamoff>(m_line.size() + 1);
    return true;
}

bool InputRecording::Check(std::string& error) {
    Json header;
    if (!ReadHeader(header, error))
        return false;
    // The order decides which reason is given: a cut-off or damaged file comes before bad header
    // fields, those before another game version, and a line nested too deep comes last.
    std::string tooDeep;
    if (!CheckLines(tooDeep, error))
        return false;
    if (!RecordingFormat::HeaderFromJson(header, m_header, error))
        return false;
    if (m_header.gameVersion != RecordingFormat::GameVersion()) {
        error = "it was recorded by Kerbside " + m_header.gameVersion + ", this is Kerbside " +
                RecordingFormat::GameVersion();
        return false;
    }
    if (!tooDeep.empty()) {
        error = tooDeep;
        return false;
    }
    // The second winding back is for NextFrame, since CheckFrames leaves the stream after the last
    // frame.
    return WindBack(error) && CheckFrames(error) && WindBack(error);
}

bool InputRecording::WindBack(std::string& error) {
    // A seek does nothing on a stream whose fail flag is set, so the flags are cleared first.
    m_in->clear();
    m_in->seekg(m_firstFrameAt);
    if (!*m_in) {
        error = "it cannot be read";
        return false;
    }
    return true;
}

// A file longer than any recording is refused as soon as the check gets there; a frame line that
// nests too deep is said (as damage) only once the checksum shows the file is whole.
bool InputRecording::CheckLines(std::string& tooDeep, std::string& error) {
    Crc32 crc;
    // The buffer still holds the header that ReadHeader left there, so no other line may be read
    // between the two.
    crc.Add(m_line);
    crc.Add("\n");
    std::uintmax_t bytes = m_line.size() + 1;
    std::string pending; // the line last read: a frame unless it is the last line
    bool hasPending = false;
    long long frames = 0;
    LineEnd end;
    while ((end = ReadLine(*m_in, m_line)) == LineEnd::Newline) {
        bytes += m_line.size() + 1;
        if (bytes > RecordingFormat::kLargestFile) {
            error = "it is larger than " + std::to_string(RecordingFormat::kLargestFile >> 20) +
                    " MiB, more than any game of Kerbside records";
            return false;
        }
        // Lines are counted one behind, so the trailer never enters the checksum or the frame
        // count. With a header, frames A and B and a trailer, reading B adds A, reading the
        // trailer adds B, and the loop ends with two frames and the trailer pending.
        if (hasPending) {
            crc.Add(pending);
            crc.Add("\n");
            if (++frames > RecordingFormat::kMostFrames) {
                error = "it holds more than " + std::to_string(RecordingFormat::kMostFrames) +
                        " frames, more than any game of Kerbside records";
                return false;
            }
            if (tooDeep.empty() && NestsTooDeep(pending))
                tooDeep = "it is damaged at line " + LineNumber(frames) + " (nested deeper than " +
                          std::to_string(RecordingFormat::kDeepestNesting) + ")";
        }
        pending.swap(m_line);
        hasPending = true;
    }
    if (end == LineEnd::TooLong) {
        error = "it is damaged at line " + LineNumber(frames + (hasPending ? 2 : 1)) + " (longer than " +
                std::to_string(RecordingFormat::kLongestLine >> 20) + " MiB)";
        return false;
    }
    // A trailer without its newline ends as Unterminated and so counts as cut off too.
    const Json trailer = end == LineEnd::EndOfText && hasPending ? ParseLine(pending) : Json();
    if (!IsTrailer(trailer)) {
        error = kCutOff;
        return false;
    }
    if (RecordingFormat::CrcText(crc.value()) != trailer["end"]["crc32"] ||
        trailer["end"]["frames"].get<std::uint64_t>() != static_cast<std::uint64_t>(frames)) {
        error = "it is damaged (its checksum does not match its contents)";
        return false;
    }
    m_frameCount = frames;
    return true;
}

bool InputRecording::CheckFrames(std::string& error) {
    FrameInput previous, frame;
    double playSeconds = 0;
    for (long long i = 0; i < m_frameCount; ++i) {
        std::string why;
        if (ReadLine(*m_in, m_line) != LineEnd::Newline || !ReadFrame(m_line, previous, frame, why)) {
            error = "it is damaged at line " + LineNumber(i + 1) + " (" + why + ")";
            return false;
        }
        // Summed frame times drift by far less than a frame over the longest game.
        playSeconds += frame.seconds;
        if (playSeconds > RecordingFormat::kLongestPlaySeconds + 1e-6) {
            error = "it plays for more than " +
                    std::to_string(static_cast<int>(RecordingFormat::kLongestPlaySeconds / 3600)) +
                    " hours, longer than any game of Kerbside records";
            return false;
        }
        // The frame just read becomes the one the next line's changes apply to, without copying
        // it.
        std::swap(previous, frame);
    }
    return true;
}

bool InputRecording::NextFrame(FrameInput& frame, std::string& error) {
    if (finished()) {
        error = "it has no more frames";
        return false;
    }
    std::string why;
    bool read = ReadLine(*m_in, m_line) == LineEnd::Newline;
    // The quick reader is called here as well as in ReadFrame so that the lines it turns down can
    // be counted.
    if (read && !QuickFrameReader::Read(m_line, m_previous, frame)) {
        ++m_framesWithEvents;
        read = ReadFrame(m_line, m_previous, frame, why);
    }
    if (!read) {
        error = "it changed while it played (line " + LineNumber(m_framesRead + 1) +
                " no longer reads as a frame)";
        return false;
    }
    ++m_framesRead;
    // Copied, not swapped, because the caller keeps the frame.
    m_previous = frame;
    return true;
}

} // namespace kerbside
