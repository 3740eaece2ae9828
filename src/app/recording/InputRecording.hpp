#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/recording/FrameInput.hpp"
#include "app/recording/RecordingHeader.hpp"

namespace kerbside {

// An input recording, checked through before anything plays and then read a frame at a time as the
// game plays it, so its length costs no memory. A file that is not a recording, of another format
// or game version, cut off, damaged anywhere, or larger, longer or deeper than any game of ours
// records is refused with one line saying why.
class InputRecording {
  public:
    static std::optional<InputRecording> Load(const std::string& path, std::string& error);
    // The same checks on text already read.
    static std::optional<InputRecording> Parse(const std::string& text, std::string& error);

    InputRecording(InputRecording&&) = default;
    InputRecording& operator=(InputRecording&&) = default;

    const RecordingHeader& header() const { return m_header; }
    long long frameCount() const { return m_frameCount; }
    bool finished() const { return m_framesRead >= m_frameCount; }
    // The next frame in the order it was played; false (with the reason) past the last one, or when
    // the file no longer reads as it did when it was checked (changed while it plays).
    bool NextFrame(FrameInput& frame, std::string& error);
    // Frames played so far in which more happened than the time passing and the axes moving (a
    // key, a button, a pointer, the tilt): what the player did then is read as a JSON document.
    long long framesWithEvents() const { return m_framesWithEvents; }

  private:
    explicit InputRecording(std::unique_ptr<std::istream> in) : m_in(std::move(in)) {}
    // Reads the whole text once, checking every line, then winds back to the first frame.
    bool Check(std::string& error);
    // The first line: a header of this format, read only when it is short and shallow enough.
    bool ReadHeader(nlohmann::json& header, std::string& error);
    // The lines as bytes: their length, nesting, count and checksum; nothing is parsed yet. The
    // first frame line nested too deep goes to `tooDeep`, said once the header is known good.
    bool CheckLines(std::string& tooDeep, std::string& error);
    // Then every frame parsed, and the time they play for.
    bool CheckFrames(std::string& error);
    bool WindBack(std::string& error);

    std::unique_ptr<std::istream> m_in;
    std::streamoff m_firstFrameAt = 0;
    RecordingHeader m_header;
    long long m_frameCount = 0;
    long long m_framesRead = 0;
    long long m_framesWithEvents = 0;
    FrameInput m_previous;
    std::string m_line;
};

} // namespace kerbside
