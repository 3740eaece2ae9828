/*
 * Pins the exact numbers a seeded generator gives and checks the bounds of its int and float
 * ranges. Random is static and its draws form one sequence, so the fixture seeds it before each
 * test to make the checks by many draws repeatable, and the tests that compare sequences seed it
 * again themselves. An int range leaves out its upper end, while a float range and Value are
 * allowed to reach both ends.
 */
#include "core/Random.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace kerbside {
namespace {

class RandomDraws : public testing::Test {
  protected:
    void SetUp() override { Random::Seed(20240611); }
};

// Takes 150 draws, three kinds in a fixed order, so a comparison also covers how the kinds follow
// one another in the sequence. It reseeds the shared generator and leaves it moved on.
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

// The draws are the game's own, fixed for good: seeds, recordings and event files made before
// replay to the same numbers, whatever standard library the game is built with. The rows were
// recorded from the game's earlier draws; the wide ranges redraw often before a number is taken.
TEST_F(RandomDraws, EachSeedGivesTheseWholeNumbers) {
    const struct {
        std::uint32_t seed;
        int min, maxExclusive;
        std::vector<int> draws;
    } cases[] = {
        {1, 0, 10, {4, 9, 7, 9, 0, 1, 3, 9}},
        {42, -5, 5, {-2, 2, 4, -4, 2, 2, 0, 0}},
        {7, 0, 3, {0, 0, 2, 0, 1, 2, 2, 1}},
        {5, 0, 2, {0, 0, 1, 1, 0, 0, 1, 1}},
        {2027, -1000, 1000, {603, -472, 807, -189, 561, 61, 749, 721}},
        {12345, 0, 1000000, {929616, 890154, 316375, 130707, 183918, 39759, 204560, 826436}},
        {8,
         0,
         1073741824,
         {937837680, 11934037, 1039962620, 257096282, 933290529, 405355766, 570001954, 876668628}},
        {11,
         0,
         1610612743,
         {290344666, 1070607014, 746065665, 312645093, 1167587817, 1491883138, 676785279, 169396443}},
        {3,
         INT_MIN,
         0,
         {-964654155, -1995603124, -626747780, -343706815, -1522770468, -1886932508, -1050489728,
          -924896886}},
        {99,
         INT_MIN,
         INT_MAX,
         {739930752, 955800610, -51202888, 1425706151, 1397991112, 1005291239, -2012422447, 863327299}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + ", [" + std::to_string(c.min) + ", " +
                     std::to_string(c.maxExclusive) + ")");
        // Seeding per row keeps the rows independent: one can be added or moved without changing
        // the numbers of the others.
        Random::Seed(c.seed);
        std::vector<int> draws;
        for (size_t i = 0; i < c.draws.size(); ++i)
            draws.push_back(Random::Range(c.min, c.maxExclusive));
        EXPECT_EQ(draws, c.draws);
    }
}

TEST_F(RandomDraws, EachSeedGivesTheseFloats) {
    Random::Seed(9);
    // Hexadecimal floats spell out the exact bits, so the comparison needs no tolerance. The
    // second one, 0x1.753546p-2f, is about 0.364.
    const float expected[] = {0x1.53f082p-7f, 0x1.753546p-2f, 0x1.00f5b6p-1f, 0x1.ff1c06p-2f};
    for (float value : expected)
        EXPECT_EQ(Random::Value(), value);
}

TEST_F(RandomDraws, AnEmptyOrReversedWholeRangeGivesMin) {
    // For the ends INT_MAX and INT_MIN, maxExclusive - min does not fit an int, so a reversed
    // range can't be told by plain int subtraction.
    for (EmptyRange r : {EmptyRange{5, 5}, EmptyRange{5, 3}, EmptyRange{0, -1}, EmptyRange{INT_MAX, INT_MIN},
                         EmptyRange{INT_MIN, INT_MIN}, EmptyRange{-3, -3}}) {
        for (int i = 0; i < 10; ++i)
            ASSERT_EQ(Random::Range(r.min, r.maxExclusive), r.min) << r.min << " " << r.maxExclusive;
    }
}

TEST_F(RandomDraws, AWholeRangeGivesEveryValueButItsEnd) {
    std::set<int> seen;
    // The range holds six values, -2 to 3. The chance that 2000 even draws miss one of them is
    // next to nothing, and the fixed seed keeps the outcome the same on each run.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 4);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(Random::Range(9, 10), 9);
}

// From INT_MIN to INT_MAX there are 4294967295 values, more than an int can count, so the width
// has to be worked out in an unsigned or wider type. Seeing both signs shows that the draws aren't
// confined to one half.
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

// Covers the ranges where float arithmetic goes wrong. From -FLT_MAX to FLT_MAX, max - min
// overflows to infinity. Near 1e6 floats lie 0.0625 apart, so the last range holds just nine
// values and rounding could carry a result past an end.
TEST_F(RandomDraws, AFloatRangeStaysWithinBothEnds) {
    for (FloatRange r :
         {FloatRange{0, 1}, FloatRange{-5, 5}, FloatRange{3, -3}, FloatRange{2.5f, 2.5f},
          FloatRange{-FLT_MAX, FLT_MAX}, FloatRange{0.1f, 0.1000001f}, FloatRange{1e6f, 1e6f + 0.5f}}) {
        // The ends may come reversed, as in {3, -3}, so they are sorted before the checks.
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
    // About 50 of 5000 even draws fall below 0.01 and as many above 0.99, which leaves these
    // limits plenty of room.
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

} // namespace
} // namespace kerbside
