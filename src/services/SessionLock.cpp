#include "services/SessionLock.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kerbside {

SessionLock::SessionLock(const std::filesystem::path& settingsFile) {
    // Close-on-exec: a program the game starts (a browser) must not keep the lock after the game ends.
    // Non-blocking: a fifo in the file's place must not hang the game.
    m_descriptor = open(settingsFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    // A file the player may only read can still be locked: a read-only descriptor takes the lock too.
    if (m_descriptor < 0 && (errno == EACCES || errno == EROFS)) {
        m_descriptor = open(settingsFile.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    }
    if (m_descriptor < 0) {
        m_error = std::strerror(errno);
        return;
    }
    if (flock(m_descriptor, LOCK_EX | LOCK_NB) == 0) {
        m_outcome = Outcome::Held;
        return;
    }
    const int failure = errno;
    m_outcome = failure == EWOULDBLOCK ? Outcome::HeldByAnother : Outcome::Unavailable;
    m_error = std::strerror(failure);
    close(m_descriptor);
    m_descriptor = -1;
}

SessionLock::~SessionLock() {
    if (m_descriptor >= 0) {
        close(m_descriptor);
    }
}

} // namespace kerbside
