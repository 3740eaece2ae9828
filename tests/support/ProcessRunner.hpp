#pragma once

#include <string>
#include <vector>

namespace kerbside::test {

struct ProcessResult {
    int exitCode = -1;
    std::string standardError;
};

// Runs a program with arguments (no shell) and waits for it; stderr is captured.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnvironment = {});

// A program started and left running, stderr captured to a file (so it never blocks on a full pipe).
struct RunningProcess {
    int pid = -1;
    std::string standardErrorFile;
};

RunningProcess StartProcess(const std::string& program, const std::vector<std::string>& args,
                            const std::string& standardErrorFile,
                            const std::vector<std::string>& extraEnvironment = {});
// Waits for it to end; its exit code (128 + the signal when a signal ended it) and its stderr.
ProcessResult WaitForProcess(const RunningProcess& process);

} // namespace kerbside::test
