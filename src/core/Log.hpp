#pragma once

#include <functional>
#include <string>

namespace kerbside {

// The debug log: plain lines, to stderr unless sent to a file or captured (tests). Nothing in the
// game depends on what is logged.
class Log {
  public:
    static void Line(const std::string& line);
    // Lines go to this file (appended) instead of stderr; an empty path goes back to stderr.
    static bool ToFile(const std::string& path);
    // Every line also goes to the sink (nullptr removes it).
    static void SetSink(std::function<void(const std::string&)> sink);
    static void SetQuiet(bool quiet);
};

} // namespace kerbside
