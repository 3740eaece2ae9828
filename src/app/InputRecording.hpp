#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/FrameInput.hpp"
#include "app/RecordingHeader.hpp"

namespace kerbside {

// An input recording read back whole and checked before anything plays: a file that is not a
// recording, of another format or game version, cut off, or damaged anywhere is refused with one
// line saying why.
class InputRecording {
  public:
    static std::optional<InputRecording> Load(const std::string& path, std::string& error);
    // The same checks on text already read.
    static std::optional<InputRecording> Parse(const std::string& text, std::string& error);

    const RecordingHeader& header() const { return m_header; }
    const std::vector<FrameInput>& frames() const { return m_frames; }

  private:
    RecordingHeader m_header;
    std::vector<FrameInput> m_frames;
};

} // namespace kerbside
