#pragma once

namespace kerbside {

// Counts the C++ allocations of the program it is linked into: every form of operator new is
// replaced there to count them, so that a bench or a test can show that a warm frame makes none.
// Only C++ allocations are seen: the C libraries' own (Mesa, SDL, SQLite, ImGui's) are not.
// With SetTellDriversApart on, each allocation is also looked at where it was asked for: the first
// caller past the C++ runtime (operator new, std::string's and the containers' out-of-line code in
// libstdc++) is either in the program itself — the game's allocation — or in another shared library,
// such as the GL driver compiling a shader with LLVM on the game's thread or its own: that library's
// own, counted apart in driverMade().
class AllocationCounter {
  public:
    // Counting starts now.
    AllocationCounter() : m_start(Total()) {}

    // Allocations made since this counter was made or last restarted.
    long made() const { return Total() - m_start; }
    // Of them, the ones another library asked for (only while drivers are told apart).
    long driverMade() const { return DriverTotal() - m_driverStart; }
    void Restart() {
        m_start = Total();
        m_driverStart = DriverTotal();
    }

    // Allocations made by the whole program so far.
    static long Total();
    static long DriverTotal();
    static void SetTellDriversApart(bool on);
    // While on, each allocation prints where it was made (a backtrace on stderr), to find it.
    static void ShowWhere(bool on);

  private:
    long m_start;
    long m_driverStart = DriverTotal();
};

} // namespace kerbside
