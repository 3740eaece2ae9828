/*
 * Checks the random draws of Random, whose generator is shared static state that Seed restarts.
 * The fixture seeds it before each test, so the checks that depend on chance give the same result
 * on every run. The rest feed in ranges that are empty, reversed or as wide as the type allows.
 */
#include "core/Random.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace kerbside {
namespace {

class RandomDraws : public testing::Test {
  protected:
    void SetUp() override { Random::Seed(20240611); }
};

// Reseeds the shared generator and mixes whole, unit and float draws, so a seed that failed to
// reset any of the three would show up as a difference.
std::vector<float> Draws(std::uint32_t seed) {
    Random::Seed(seed);
    std::vector<float> draws;
    for (int i = 0; i < 50; ++i) {
        draws.push_back(static_cast<float>(Random::Range(0, 1000)));
        draws.push_back(Random::Value());
        draws.push_back(Random::Range(-5.f, 5.f));
    }
    return draws;
}

TEST_F(RandomDraws, TheSameSeedRepeatsTheSameDraws) {
    EXPECT_EQ(Draws(7), Draws(7));
    EXPECT_NE(Draws(7), Draws(8));
}

struct EmptyRange {
    int min, maxExclusive;
};

// With nothing to choose from, min comes back even when it is above the end: Range(5, 3) is 5.
TEST_F(RandomDraws, AnEmptyOrReversedWholeRangeGivesMin) {
    for (EmptyRange r : {EmptyRange{5, 5}, EmptyRange{5, 3}, EmptyRange{0, -1}, EmptyRange{INT_MAX, INT_MIN},
                         EmptyRange{INT_MIN, INT_MIN}, EmptyRange{-3, -3}}) {
        for (int i = 0; i < 10; ++i)
            ASSERT_EQ(Random::Range(r.min, r.maxExclusive), r.min) << r.min << " " << r.maxExclusive;
    }
}

TEST_F(RandomDraws, AWholeRangeGivesEveryValueButItsEnd) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 4);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    // Six values, -2 to 3; 2000 draws make missing one of them practically impossible.
    EXPECT_EQ(seen.size(), 6u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(Random::Range(9, 10), 9);
}

// The width of this range, 4294967295, does not fit in an int, so max - min computed in int would
// overflow.
TEST_F(RandomDraws, TheFullIntRangeNeitherOverflowsNorReachesItsEnd) {
    bool negative = false, positive = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(Random::Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
}

struct FloatRange {
    float min, max;
};

// Reversed ends are allowed. From -FLT_MAX to FLT_MAX the plain difference is infinite in float,
// and in the very narrow ranges rounding could step past an end.
TEST_F(RandomDraws, AFloatRangeStaysWithinBothEnds) {
    for (FloatRange r :
         {FloatRange{0, 1}, FloatRange{-5, 5}, FloatRange{3, -3}, FloatRange{2.5f, 2.5f},
          FloatRange{-FLT_MAX, FLT_MAX}, FloatRange{0.1f, 0.1000001f}, FloatRange{1e6f, 1e6f + 0.5f}}) {
        const float lo = std::fmin(r.min, r.max), hi = std::fmax(r.min, r.max);
        for (int i = 0; i < 1000; ++i) {
            float v = Random::Range(r.min, r.max);
            ASSERT_TRUE(std::isfinite(v)) << r.min << " " << r.max;
            ASSERT_GE(v, lo) << r.min << " " << r.max;
            ASSERT_LE(v, hi) << r.min << " " << r.max;
        }
    }
}

TEST_F(RandomDraws, ValueCoversZeroToOne) {
    float lowest = 1, highest = 0;
    for (int i = 0; i < 5000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        lowest = std::fmin(lowest, v);
        highest = std::fmax(highest, v);
    }
    // The chance that 5000 even draws all miss the lowest hundredth is 0.99 to the power 5000, far
    // below one in a billion.
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

} // namespace
} // namespace kerbside
