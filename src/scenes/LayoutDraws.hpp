#pragma once

#include <algorithm>
#include <cstdint>

namespace kerbside {

// Numbers drawn from a place in the city's layout rather than from the run: the same street
// always gets the same lamps, trees and people, whatever the game's seed.
class LayoutDraws {
  public:
    LayoutDraws(std::uint64_t a, std::uint64_t b)
        : m_state(a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull)) {}
    // In [0, 1).
    float Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    }
    int Below(int n) { return std::min(n - 1, static_cast<int>(Next() * static_cast<float>(n))); }

  private:
    std::uint64_t m_state;
};

} // namespace kerbside
