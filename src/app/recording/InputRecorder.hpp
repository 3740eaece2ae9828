#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/Crc32.hpp"
#include "app/recording/FrameInput.hpp"
#include "app/recording/RecordingHeader.hpp"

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
    // As long as a recording may be: one more frame would make it one no replay plays.
    bool full() const;
    // Why the first write that failed failed ("No space left on device").
    std::string failure() const;

  private:
    void WriteLine(const std::string& line);
    void Check(bool written);

    std::FILE* m_file = nullptr;
    Crc32 m_crc;
    FrameInput m_previous;
    long long m_frames = 0;
    double m_seconds = 0;
    std::uintmax_t m_bytes = 0;
    bool m_failed = false;
    int m_failure = 0;
};

} // namespace kerbside
