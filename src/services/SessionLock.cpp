#include "services/SessionLock.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kerbside {

std::filesystem::path SessionLock::LockFileOf(const std::filesystem::path& settingsFile) {
    std::filesystem::path lockFile = settingsFile;
    lockFile += ".lock";
    return lockFile;
}

SessionLock::SessionLock(const std::filesystem::path& settingsFile) {
    // Close-on-exec: a program the game starts (a browser) must not keep the lock after the game ends.
    m_descriptor = open(LockFileOf(settingsFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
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
