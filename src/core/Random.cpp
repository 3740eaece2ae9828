#include "core/Random.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

namespace kerbside {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator(1);
    return generator;
}

} // namespace

void Random::Seed(std::uint32_t seed) {
    Generator().seed(seed);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    // The span fits in 64 bits even for the widest int range.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    std::uniform_int_distribution<std::uint64_t> dist(0, span - 1);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(dist(Generator())));
}

float Random::Range(float min, float max) {
    if (max < min)
        std::swap(min, max);
    float v = Value();
    float span = max - min;
    // The widest bounds overflow the span to infinity (and infinity × 0 is NaN): blend the ends then.
    float r = std::isfinite(span) ? min + span * v : min * (1 - v) + max * v;
    // Rounding may step an ulp past an end; a draw never leaves its bounds.
    return std::clamp(r, min, max);
}

float Random::Value() {
    // 24 random bits give every float in [0, 1] on an even grid, both ends included.
    return static_cast<float>(Generator()() >> 8) / static_cast<float>((1u << 24) - 1);
}

} // namespace kerbside
