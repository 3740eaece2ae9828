/*
 * Loads a file into a string in stages, each of which can fail: open, check type and size, then
 * read in chunks while counting against the limit. The checks use the open descriptor rather than
 * the path, so the file examined is the file read. The caller's text is assigned only at the very
 * end, so a failed read leaves it untouched.
 */
#include "core/SmallFileReader.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kerbside {
namespace {

// Closes the descriptor on every way out.
class Descriptor {
  public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

  private:
    int m_fd;
};

std::string Reason(int error) {
    return std::strerror(error);
}

} // namespace

// Only exact multiples take the larger unit: 1048576 gives "1 MiB", but 1536 gives "1536 bytes".
std::string SmallFileReader::SizeText(std::size_t bytes) {
    if (bytes >= kOneMebibyte && bytes % kOneMebibyte == 0)
        return std::to_string(bytes / kOneMebibyte) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0)
        return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

bool SmallFileReader::Read(const std::string& path, std::size_t limit, std::string& text,
                           std::string& error) {
    // Non-blocking, so that opening a FIFO with no writer returns at once instead of waiting.
    Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        error = Reason(errno);
        return false;
    }
    struct stat info {};
    if (fstat(file.get(), &info) != 0) {
        error = Reason(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
        return false;
    }
    const std::string tooLarge = "larger than " + SizeText(limit);
    // Refuses an oversized file before reading any of it; a size equal to the limit passes.
    if (static_cast<unsigned long long>(info.st_size) > limit) {
        error = tooLarge;
        return false;
    }
    std::string content;
    char buffer[16384];
    for (;;) {
        const ssize_t got = read(file.get(), buffer, sizeof buffer);
        // A signal interrupted the read before any data arrived, so it is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = Reason(errno);
            return false;
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
        // Tested after each chunk, so content overshoots the limit by at most one buffer.
        if (content.size() > limit) {
            error = tooLarge;
            return false;
        }
    }
    text = std::move(content);
    return true;
}

} // namespace kerbside
