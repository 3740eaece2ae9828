#pragma once

#include <cstdint>

namespace kerbside {

// The one source of every game draw, seedable so that a run with a fixed seed repeats exactly.
class Random {
  public:
    static void Seed(std::uint32_t seed);
    // A whole number in [min, maxExclusive); an empty range (max <= min) gives min.
    static int Range(int min, int maxExclusive);
    // A float in [min, max]; reversed bounds are swapped.
    static float Range(float min, float max);
    // A float in [0, 1].
    static float Value();
};

} // namespace kerbside
