#pragma once

#include <functional>
#include <string>

namespace kerbside {

// The game's log: plain lines. A warning is something the player should act on and always reaches
// stderr; any other line is the developer's chatter, on stderr only when asked for (`--verbose`)
// and in the log file when there is one. Nothing in the game depends on what is logged.
class Log {
  public:
    static void Line(const std::string& line);
    static void Warning(const std::string& line);
    // Every line also goes to this file (appended); an empty path closes it.
    static bool ToFile(const std::string& path);
    // Every line also goes to the sink (nullptr removes it).
    static void SetSink(std::function<void(const std::string&)> sink);
    // Whether the chatter shows on stderr (warnings always do, unless quiet).
    static void SetVerbose(bool verbose);
    // Nothing on stderr at all (tests that provoke warnings on purpose).
    static void SetQuiet(bool quiet);
};

} // namespace kerbside
