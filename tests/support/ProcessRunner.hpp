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

} // namespace kerbside::test
