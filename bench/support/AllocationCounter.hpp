#pragma once

namespace kerbside {

// Counts the C++ allocations of the program it is linked into: every form of operator new is
// replaced there to count them, so that a bench or a test can show that a warm frame makes none.
// Only C++ allocations are seen: the C libraries' own (Mesa, SDL, SQLite, ImGui's) are not.
class AllocationCounter {
  public:
    // Counting starts now.
    AllocationCounter() : m_start(Total()) {}

    // Allocations made since this counter was made or last restarted.
    long made() const { return Total() - m_start; }
    void Restart() { m_start = Total(); }

    // Allocations made by the whole program so far.
    static long Total();
    // While on, each allocation prints where it was made (a backtrace on stderr), to find it.
    static void ShowWhere(bool on);

  private:
    long m_start;
};

} // namespace kerbside
