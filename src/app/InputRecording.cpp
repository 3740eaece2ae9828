/*
 * Reads an input recording whole and returns it only if everything checks out, otherwise a short
 * reason in error. Load fetches the bytes and Parse checks them from the outside in: magic,
 * format, trailer, checksum and frame count, then header fields and game version. The frames are
 * decoded last and in order, because each one needs the frame before it.
 */
#include "app/InputRecording.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "app/Crc32.hpp"
#include "app/RecordingFormat.hpp"

namespace kerbside {
namespace {

using Json = nlohmann::json;

Json ParseLine(std::string_view line) {
    // Bad JSON gives a discarded value instead of an exception. Such a value is not an object, so
    // the callers' checks turn it down.
    return Json::parse(line.begin(), line.end(), nullptr, false);
}

// The lines of the text without their line ends; false when the text does not end with one.
bool SplitLines(const std::string& text, std::vector<std::string_view>& lines) {
    std::string_view rest(text);
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        // The unfinished last line is dropped but the lines before it stay in the list, so Parse
        // can still recognise the header of a file that was cut off.
        if (end == std::string_view::npos)
            return false;
        lines.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    return true;
}

// Checks the types as well as the keys, so that Parse can read both values without a further test.
bool IsTrailer(const Json& j) {
    return j.is_object() && j.size() == 1 && j.contains("end") && j["end"].is_object() &&
           j["end"].contains("frames") && j["end"]["frames"].is_number_unsigned() &&
           j["end"].contains("crc32") && j["end"]["crc32"].is_string();
}

} // namespace

std::optional<InputRecording> InputRecording::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = std::filesystem::exists(path, ec) ? "it is not a file" : "there is no such file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf()) || in.bad()) {
        // An empty file makes the copy fail too; say what it is.
        if (in && std::filesystem::file_size(path, ec) == 0) {
            error = "the file is empty";
            return std::nullopt;
        }
        error = "it cannot be read";
        return std::nullopt;
    }
    return Parse(text.str(), error);
}

std::optional<InputRecording> InputRecording::Parse(const std::string& text, std::string& error) {
    if (text.empty()) {
        error = "the file is empty";
        return std::nullopt;
    }
    std::vector<std::string_view> lines;
    bool endsWithLine = SplitLines(text, lines);
    Json header = lines.empty() ? Json() : ParseLine(lines.front());
    if (lines.empty() || !header.is_object() || !header.contains("recording") ||
        header["recording"] != RecordingFormat::kMagic) {
        error = "it is not a Kerbside input recording";
        return std::nullopt;
    }
    if (!header.contains("format") || header["format"] != RecordingFormat::kFormat) {
        error = "it was recorded in format " + (header.contains("format") ? header["format"].dump() : "?") +
                ", this game reads format " + std::to_string(RecordingFormat::kFormat);
        return std::nullopt;
    }
    // At least two lines are needed, so the header is never taken for the trailer as well.
    Json trailer = endsWithLine && lines.size() >= 2 ? ParseLine(lines.back()) : Json();
    if (!IsTrailer(trailer)) {
        error =
            "it is cut off before its last line (the recording was not finished, or the file is truncated)";
        return std::nullopt;
    }
    Crc32 crc;
    // Covers everything before the trailer, line ends included, as the recorder summed it. For
    // "H\nF\nT\n" that is 6 - 1 - 1 = 4 characters, "H\nF\n".
    crc.Add(std::string_view(text).substr(0, text.size() - lines.back().size() - 1));
    // Leaves out the header and the trailer: 5 lines hold 3 frames. The trailer check above
    // guarantees at least 2 lines, so this cannot wrap around.
    const auto frameCount = static_cast<size_t>(lines.size() - 2);
    if (RecordingFormat::CrcText(crc.value()) != trailer["end"]["crc32"] ||
        trailer["end"]["frames"].get<std::uint64_t>() != frameCount) {
        error = "it is damaged (its checksum does not match its contents)";
        return std::nullopt;
    }
    InputRecording recording;
    if (!RecordingFormat::HeaderFromJson(header, recording.m_header, error))
        return std::nullopt;
    if (recording.m_header.gameVersion != RecordingFormat::GameVersion()) {
        error = "it was recorded by Kerbside " + recording.m_header.gameVersion + ", this is Kerbside " +
                RecordingFormat::GameVersion();
        return std::nullopt;
    }
    recording.m_frames.reserve(frameCount);
    // Starts as a default frame, just as the recorder's m_previous does, so the first frame is
    // decoded against the same base it was encoded with.
    FrameInput previous;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        FrameInput frame;
        std::string why;
        if (!RecordingFormat::FrameFromJson(ParseLine(lines[i]), previous, frame, why)) {
            error = "it is damaged at line " + std::to_string(i + 1) + " (" + why + ")";
            return std::nullopt;
        }
        recording.m_frames.push_back(frame);
        previous = std::move(frame);
    }
    return recording;
}

} // namespace kerbside
