/*
 * Turns the command line into one run of the game and the result into the process's exit code: 2
 * for arguments that do not parse, 0 after printing help or the version, otherwise what the runner
 * returns, or 1 when building or running it throws.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/GameRunner.hpp"
#include "app/recording/RecordingFormat.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = kerbside::CommandLine::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(kerbside::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("kerbside %s\n", kerbside::RecordingFormat::GameVersion().c_str());
        return 0;
    }
    try {
        kerbside::GameRunner runner(*options);
        return runner.Run();
    } catch (const std::exception& e) {
        // Whatever slipped past the checks still ends as one line, not an abort.
        std::fprintf(stderr, "kerbside: %s\n", kerbside::CommandLine::OneLine(e.what()).c_str());
        return 1;
    }
}
