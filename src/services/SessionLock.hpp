#pragma once

#include <filesystem>
#include <string>

namespace kerbside {

// An advisory lock on "<settings file>.lock", held for as long as the object lives, so two games never
// write one settings file. The system drops it when the process ends, however it ends, so a crashed
// game never leaves it behind; the lock file itself stays (removing it would let two games lock two
// different files of the same name).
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
    static std::filesystem::path LockFileOf(const std::filesystem::path& settingsFile);

  private:
    int m_descriptor = -1;
    Outcome m_outcome = Outcome::Unavailable;
    std::string m_error;
};

} // namespace kerbside
