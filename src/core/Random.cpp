#include "core/Random.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>

namespace kerbside {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator(1);
    return generator;
}

// A draw in [0, range) for a range of at least 1, by Lemire's multiply-and-reject on 32-bit draws: the
// high half of draw × span, drawing again while the low half falls in the few values that would
// favour some results. The game's own, so a seed gives the same game with every standard library
// (the engine is specified exactly; library distributions are not), and the numbers are the ones
// the game has always drawn, so earlier seeds, recordings and event files still replay.
std::uint32_t DrawBelow(std::uint32_t range) {
    constexpr std::uint64_t kDrawCount = std::uint64_t{1} << 32;
    std::uint64_t product = static_cast<std::uint64_t>(Generator()()) * range;
    auto low = static_cast<std::uint32_t>(product);
    if (low < range) {
        // 2^32 mod range: the draws past the last whole multiple of the range.
        const std::uint32_t threshold = static_cast<std::uint32_t>(kDrawCount - range) % range;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(Generator()()) * range;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

} // namespace

void Random::Seed(std::uint32_t seed) {
    Generator().seed(seed);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    // Even the widest int range spans fewer than 2^32 values.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(DrawBelow(span)));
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
