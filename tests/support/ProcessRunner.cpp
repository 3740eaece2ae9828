/*
 * Starts child programs with fork and execv and turns the way they end into an exit code and their
 * error text. RunProcess reads stderr through a pipe until the child is done; StartProcess sends
 * it to a file and returns at once, leaving WaitForProcess to reap the child and read that file.
 */
#include "support/ProcessRunner.hpp"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace kerbside::test {

namespace {

// In the forked child: the environment's additions, then the program in place of the child.
[[noreturn]] void ExecInChild(const std::string& program, const std::vector<std::string>& args,
                              const std::vector<std::string>& extraEnvironment) {
    // putenv keeps the pointer instead of copying, so the strings must live until execv replaces
    // the process.
    for (const std::string& kv : extraEnvironment)
        putenv(const_cast<char*>(kv.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv failed. _exit skips the exit handlers and stream buffers copied from
    // the parent.
    _exit(127);
}

} // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnvironment) {
    ProcessResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return result;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            dup2(devNull, STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        ExecInChild(program, args, extraEnvironment);
    }
    // While the parent held this end open, the read below would never see the end of the stream.
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t n;
    // Drained before waitpid: a child blocked on a full pipe would never exit.
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.standardError.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by signal 9 gives 128 + 9 = 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

RunningProcess StartProcess(const std::string& program, const std::vector<std::string>& args,
                            const std::string& standardErrorFile,
                            const std::vector<std::string>& extraEnvironment) {
    RunningProcess process{-1, standardErrorFile};
    pid_t pid = fork();
    if (pid == 0) {
        int errors = open(standardErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (errors >= 0)
            dup2(errors, STDERR_FILENO);
        int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            dup2(devNull, STDOUT_FILENO);
        ExecInChild(program, args, extraEnvironment);
    }
    process.pid = pid;
    return process;
}

ProcessResult WaitForProcess(const RunningProcess& process) {
    ProcessResult result;
    int status = 0;
    // waitpid takes 0 or -1 to mean other children, so a process that did not start is turned away
    // first and keeps exit code -1.
    if (process.pid <= 0 || waitpid(process.pid, &status, 0) != process.pid)
        return result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream errors(process.standardErrorFile, std::ios::binary);
    result.standardError.assign(std::istreambuf_iterator<char>(errors), {});
    return result;
}

} // namespace kerbside::test
