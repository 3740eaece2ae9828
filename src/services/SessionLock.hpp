#pragma once

#include <filesystem>
#include <string>

namespace kerbside {

// An advisory lock on the settings file itself (created empty when missing), held for as long as the
// object lives, so two games never write one settings file, whatever names lead them to it: a
// symlink, a hard link or another spelling of its path all reach the same file, and so the same lock.
// The system drops it when the process ends, however it ends, so a crashed game never leaves it
// behind. It is a whole-file lock of its own kind, which SQLite's byte-range locks on the same file
// neither see nor disturb - with one care: closing any descriptor of a file drops the byte-range
// locks the process holds on it, so the store closes its connection before its lock, and a second
// game on the file is another process (two stores of one file in one process are for tests only).
class SessionLock {
  public:
    enum class Outcome { Held, HeldByAnother, Unavailable };

    explicit SessionLock(const std::filesystem::path& settingsFile);
    ~SessionLock();
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

    Outcome outcome() const { return m_outcome; }
    // Why the lock could not be taken, when its outcome is Unavailable.
    const std::string& error() const { return m_error; }

  private:
    int m_descriptor = -1;
    Outcome m_outcome = Outcome::Unavailable;
    std::string m_error;
};

} // namespace kerbside
