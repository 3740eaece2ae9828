/*
 * Sends each line to the sink, then the file, then stderr, skipping those not set up. `verbose`
 * decides whether plain lines reach stderr, and `quiet` silences stderr for warnings too; neither
 * affects the sink or the file.
 */
#include "core/Log.hpp"

#include <cstdio>

namespace kerbside {
namespace {

struct LogState {
    std::FILE* file = nullptr;
    std::function<void(const std::string&)> sink;
    bool verbose = true; // the executable turns it off unless asked; tests keep the chatter
    bool quiet = false;
};

LogState& State() {
    static LogState s;
    return s;
}

void Write(const std::string& line, bool onStderr) {
    LogState& s = State();
    if (s.sink)
        s.sink(line);
    if (s.file) {
        std::fprintf(s.file, "%s\n", line.c_str());
        // Flushed per line so that what was logged survives a crash.
        std::fflush(s.file);
    }
    if (onStderr && !s.quiet)
        std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace

void Log::Line(const std::string& line) {
    Write(line, State().verbose);
}

void Log::Warning(const std::string& line) {
    Write(line, true);
}

bool Log::ToFile(const std::string& path) {
    LogState& s = State();
    if (s.file)
        std::fclose(s.file);
    // Cleared before the early return, so Write never uses the closed handle.
    s.file = nullptr;
    if (path.empty())
        return true;
    // Appends to an existing file; if opening fails, logging carries on without one.
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::SetSink(std::function<void(const std::string&)> sink) {
    State().sink = std::move(sink);
}

void Log::SetVerbose(bool verbose) {
    State().verbose = verbose;
}

void Log::SetQuiet(bool quiet) {
    State().quiet = quiet;
}

} // namespace kerbside
