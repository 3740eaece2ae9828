#pragma once

#include <cstdio>
#include <string>

#include "app/Crc32.hpp"
#include "app/FrameInput.hpp"
#include "app/RecordingHeader.hpp"

namespace kerbside {

// Writes what the player did, frame by frame, as an input recording (RecordingFormat). The closing
// line is written by Finish() (or when the recorder goes): a file without it is refused as cut off.
class InputRecorder {
  public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates (or empties) the file and writes the header; false when it cannot be written.
    bool Open(const std::string& path, const RecordingHeader& header);
    void Write(const FrameInput& frame);
    // Writes the closing line and closes the file; false when something could not be written.
    bool Finish();
    long long frames() const { return m_frames; }

  private:
    void WriteLine(const std::string& line);

    std::FILE* m_file = nullptr;
    Crc32 m_crc;
    FrameInput m_previous;
    long long m_frames = 0;
    bool m_failed = false;
};

} // namespace kerbside
