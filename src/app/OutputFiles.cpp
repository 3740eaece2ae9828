/*
 * Checks the files a run will write before it starts. Inputs and outputs are first gathered by
 * name; CheckNames() then refuses an output that is the same file as an input or another output,
 * and CheckWritable() opens each output to prove it can be written. Files made by that trial are
 * listed in m_created, and those still listed are deleted on failure or destruction.
 */
#include "app/OutputFiles.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/CommandLine.hpp"

namespace kerbside {
namespace {

namespace fs = std::filesystem;

// Where a path leads once its symlinks are followed, also a link to a file not made yet.
fs::path Normalised(fs::path path) {
    std::error_code error;
    path = fs::absolute(path, error);
    // The hop limit ends a loop of links. A relative target counts from the link's own folder:
    // /a/log pointing to run.txt becomes /a/run.txt.
    for (int hops = 0; hops < 40 && fs::is_symlink(path, error); ++hops) {
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : resolved;
}

std::string OptionAndPath(const std::string& option, const fs::path& path) {
    return option + " " + CommandLine::Quoted(path.string());
}

} // namespace

OutputFiles::~OutputFiles() {
    RemoveCreated();
}

void OutputFiles::AddInput(const std::string& what, const fs::path& path) {
    if (!path.empty())
        m_inputs.push_back({what, path});
}

void OutputFiles::AddOutput(const std::string& option, const std::string& path) {
    if (!path.empty())
        m_outputs.push_back({option, path});
}

// Device and inode numbers match for hard links and symlinks to one file, which comparing paths
// would miss. A path that exists can't be one that doesn't; only when neither exists are the
// resolved names compared.
bool OutputFiles::SameFile(const fs::path& a, const fs::path& b) {
    struct stat first {
    }, second{};
    const bool firstExists = ::stat(a.c_str(), &first) == 0;
    const bool secondExists = ::stat(b.c_str(), &second) == 0;
    if (firstExists && secondExists)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    if (firstExists != secondExists)
        return false;
    return Normalised(a) == Normalised(b);
}

bool OutputFiles::CheckNames(std::string& error) const {
    for (size_t i = 0; i < m_outputs.size(); ++i) {
        const Named& output = m_outputs[i];
        for (const Named& input : m_inputs)
            if (SameFile(output.path, input.path)) {
                error = "kerbside: " + OptionAndPath(output.what, output.path) + " is " + input.what + " (" +
                        CommandLine::Quoted(input.path.string()) + "); it would be overwritten";
                return false;
            }
        // Looking only at earlier outputs tests each pair once and never an output against itself.
        for (size_t j = 0; j < i; ++j)
            if (SameFile(output.path, m_outputs[j].path)) {
                error = "kerbside: " + OptionAndPath(output.what, output.path) + " and " +
                        OptionAndPath(m_outputs[j].what, m_outputs[j].path) +
                        " are one file; each output needs its own";
                return false;
            }
    }
    return true;
}

bool OutputFiles::CheckWritable(std::string& error) {
    for (const Named& output : m_outputs) {
        // Not blocking: a pipe nobody reads yet must not hold the game before it starts.
        constexpr int kFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
        // O_EXCL makes the open succeed only if this call created the file, so a file that was
        // already there never enters m_created and is never deleted.
        int fd = ::open(output.path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
        if (fd >= 0)
            m_created.push_back(output.path);
        else if (errno == EEXIST)
            fd = ::open(output.path.c_str(), kFlags); // as it is: emptied only once the run goes ahead
        if (fd < 0) {
            error = "kerbside: " + OptionAndPath(output.what, output.path) + " cannot be written (" +
                    std::strerror(errno) + ")";
            // Outputs created earlier in this loop go too, so a refused run leaves no empty files
            // behind.
            RemoveCreated();
            return false;
        }
        ::close(fd);
    }
    return true;
}

void OutputFiles::RemoveCreated() {
    std::error_code ignored;
    for (const fs::path& path : m_created)
        fs::remove(path, ignored);
    // Emptying the list makes a second call harmless, as when the destructor runs after a failed
    // check.
    m_created.clear();
}

} // namespace kerbside
