/*
 * Stores a ghost run as checksummed text and reads it back, accepting only text that matches the
 * expected layout throughout. Save passes Format's output to an exclusive replace; Load checks
 * existence and size, reads the bytes and leaves the judgement to Parse. Parse verifies the
 * checksum before it looks at the header, then the samples, and names the first thing that fails.
 * Load puts that reason in its warning when it moves a refused file aside.
 */
#include "app/ghost/GhostFile.hpp"

#include "app/Crc32.hpp"
#include "core/Log.hpp"
#include "services/ExclusiveFile.hpp"
#include "services/KeptCopy.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <vector>

namespace kerbside {
namespace {

constexpr std::string_view kMagic = "kerbside-ghost";
constexpr std::string_view kCrcWord = "crc ";

// to_chars writes the shortest text that reads back as the same float, and always with a point
// whatever the locale, so saving loses no precision.
void AppendFloat(std::string& out, float v) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, result.ptr);
}

std::string CrcHex(std::string_view bytes) {
    Crc32 crc;
    crc.Add(bytes);
    char hex[16];
    // Padding to eight lower-case digits matters because Parse compares the checksum as text, not
    // as a number.
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(crc.value()));
    return hex;
}

// Reads the words of one line; false when the line holds anything else.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : m_rest(text) {}

    bool Next(std::string_view& line) {
        if (m_rest.empty())
            return false;
        const auto end = m_rest.find('\n');
        // An unterminated line is left in m_rest, so done() stays false and a cut-off text cannot
        // pass as complete.
        if (end == std::string_view::npos)
            return false; // every line of ours ends in a newline
        line = m_rest.substr(0, end);
        m_rest.remove_prefix(end + 1);
        return true;
    }
    bool done() const { return m_rest.empty(); }

  private:
    std::string_view m_rest;
};

template <typename T> bool ReadNumber(std::string_view& words, T& value) {
    while (!words.empty() && words.front() == ' ')
        words.remove_prefix(1);
    // from_chars does not skip blanks itself, hence the loop above. It stops at the first
    // character that is not part of the number, and callers check what remains.
    const auto result = std::from_chars(words.data(), words.data() + words.size(), value);
    if (result.ec != std::errc())
        return false;
    words.remove_prefix(static_cast<std::size_t>(result.ptr - words.data()));
    return true;
}

// A NaN or an infinity is no place a car has been: the file is damaged, whatever its checksum says.
bool IsFinite(const GhostPath::Pose& pose) {
    return std::isfinite(pose.position.x) && std::isfinite(pose.position.y) &&
           std::isfinite(pose.position.z) && std::isfinite(pose.heading);
}

// The line must be the name, a number and nothing more: "score 12" is accepted for "score ", while
// "score 12 " fails on the trailing blank.
bool ReadField(LineReader& lines, std::string_view name, long long& value) {
    std::string_view line;
    if (!lines.Next(line) || line.substr(0, name.size()) != name)
        return false;
    line.remove_prefix(name.size());
    return ReadNumber(line, value) && line.empty();
}

} // namespace

std::filesystem::path GhostFile::PathFor(const std::filesystem::path& store, int sceneIndex) {
    return KeptCopy::WithSuffix(store, ".ghost-" + std::to_string(sceneIndex));
}

std::string GhostFile::Format(const GhostPath& path, int sceneIndex) {
    std::string out;
    out.reserve(64 + path.samples.size() * 40);
    out.append(kMagic).append(" ").append(std::to_string(kVersion)).append("\n");
    out.append("variant ").append(std::to_string(sceneIndex)).append("\n");
    out.append("score ").append(std::to_string(path.score)).append("\n");
    out.append("rate ").append(std::to_string(static_cast<int>(GhostPath::kSampleRate))).append("\n");
    out.append("samples ").append(std::to_string(path.samples.size())).append("\n");
    for (const GhostPath::Pose& pose : path.samples) {
        AppendFloat(out, pose.position.x);
        out += ' ';
        AppendFloat(out, pose.position.y);
        out += ' ';
        AppendFloat(out, pose.position.z);
        out += ' ';
        AppendFloat(out, pose.heading);
        out += '\n';
    }
    // The checksum is taken before its own line is added, so it covers the header and samples
    // including the last newline. Parse cuts the text at the same place.
    const std::string crc = CrcHex(out);
    out.append(kCrcWord).append(crc).append("\n");
    return out;
}

std::optional<GhostPath> GhostFile::Parse(std::string_view text, int sceneIndex, std::string& why) {
    // The search runs from the end because the checksum is the last line; the word must also stand
    // at the start of a line.
    const auto crcAt = text.rfind(kCrcWord);
    if (crcAt == std::string_view::npos || (crcAt > 0 && text[crcAt - 1] != '\n')) {
        why = "no checksum";
        return std::nullopt;
    }
    const std::string_view body = text.substr(0, crcAt);
    // The comparison takes in the final newline, so a missing newline or extra text after the
    // checksum is refused as well.
    if (text.substr(crcAt + kCrcWord.size()) != CrcHex(body) + "\n") {
        why = "the checksum does not match";
        return std::nullopt;
    }
    LineReader lines(body);
    long long version = 0, variant = 0, score = 0, rate = 0, count = 0;
    std::string magic = std::string(kMagic) + " ";
    if (!ReadField(lines, magic, version) || version != kVersion) {
        why = "not a ghost of this format";
        return std::nullopt;
    }
    if (!ReadField(lines, "variant ", variant) || variant != sceneIndex) {
        why = "the ghost of another variant";
        return std::nullopt;
    }
    // The upper limit on the score also keeps the later cast to int in range. A different sample
    // rate is refused because GhostPath turns sample numbers into seconds with its own fixed rate.
    if (!ReadField(lines, "score ", score) || !ReadField(lines, "rate ", rate) ||
        rate != static_cast<long long>(GhostPath::kSampleRate) || !ReadField(lines, "samples ", count) ||
        count < 0 || score < 0 || score > 1'000'000) {
        why = "a damaged header";
        return std::nullopt;
    }
    GhostPath path;
    path.score = static_cast<int>(score);
    // The count comes from the file, so it reserves room for at most 1 << 20 = 1,048,576 samples
    // up front. A larger claim still has to be backed by lines, and the loop ends at the first one
    // lacking.
    path.samples.reserve(static_cast<std::size_t>(std::min<long long>(count, 1 << 20)));
    for (long long i = 0; i < count; ++i) {
        std::string_view line;
        GhostPath::Pose pose;
        if (!lines.Next(line) || !ReadNumber(line, pose.position.x) || !ReadNumber(line, pose.position.y) ||
            !ReadNumber(line, pose.position.z) || !ReadNumber(line, pose.heading) || !line.empty() ||
            !IsFinite(pose)) {
            why = "a damaged sample";
            return std::nullopt;
        }
        path.samples.push_back(pose);
    }
    // A header saying 2 samples followed by 3 lines ends up here; too few lines already fail
    // inside the loop.
    if (!lines.done()) {
        why = "more samples than it says";
        return std::nullopt;
    }
    return path;
}

std::optional<GhostPath> GhostFile::Load(const std::filesystem::path& file, int sceneIndex) {
    std::error_code error;
    // Having no ghost yet is ordinary, so this returns without a warning and moves nothing.
    if (!std::filesystem::exists(file, error))
        return std::nullopt;
    std::string why;
    std::optional<GhostPath> path;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // The size is checked before reading, so an oversized file is never pulled into memory.
    if (error || size > kLargestFile) {
        why = "too large or unreadable";
    } else {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof())
            why = "unreadable";
        else
            path = Parse(text, sceneIndex, why);
    }
    if (path)
        return path;
    // Once moved, the file is no longer found by the next Load, so the warning does not repeat.
    // rename sets or clears error itself, so the message below reports the move and not the
    // earlier size check.
    const std::filesystem::path kept = KeptCopy::NextFree(file, "set-aside");
    std::filesystem::rename(file, kept, error);
    Log::Warning("the ghost file " + file.string() + " is not raced (" + why + "); " +
                 (error ? "it cannot be moved aside: " + error.message() : "kept as " + kept.string()));
    return std::nullopt;
}

// On failure the reason is logged here, and the caller only learns that nothing was kept.
bool GhostFile::Save(const std::filesystem::path& file, const GhostPath& path, int sceneIndex) {
    std::string error;
    if (!ExclusiveFile::Replace(file, Format(path, sceneIndex), error)) {
        Log::Warning("cannot keep the ghost " + file.string() + ": " + error);
        return false;
    }
    return true;
}

} // namespace kerbside
