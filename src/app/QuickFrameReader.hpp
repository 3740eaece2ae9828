#pragma once

#include <string_view>

#include "app/recording/FrameInput.hpp"

namespace kerbside {

// Reads the frame lines a recording is mostly made of without building a JSON document, so that a
// replay's frames allocate nothing: a frame time alone, `[0.0167]`, or with new values of axes,
// `[0.0167,{"axes":{"Horizontal":-0.25,"Vertical":1}}]`, written as the recorder writes them. Any
// other line, and any value the JSON reader would refuse, is handed back to that reader, so the
// two always agree on what a line means.
class QuickFrameReader {
  public:
    // Fills `out` from `previous` and the line and returns true, or returns false having changed
    // nothing when the line is not one it reads.
    static bool Read(std::string_view line, const FrameInput& previous, FrameInput& out);

  private:
    // A JSON number at the front of `text`, taken off it, read as the JSON reader reads it (an
    // integer zero is +0). False when `text` does not start with one.
    static bool TakeNumber(std::string_view& text, double& value);
    static bool TakeName(std::string_view& text, std::string_view& name);
    static bool Take(std::string_view& text, std::string_view expected);
};

} // namespace kerbside
