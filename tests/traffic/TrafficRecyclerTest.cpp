/*
 * Checks the rule that decides whether a traffic car is taken out of play, from its position and
 * the player's position and heading. The rule is called directly, without an engine or a scene,
 * and each row of the table is one place around the player.
 */
#include "traffic/TrafficRecycler.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace kerbside {
namespace {

struct RecycleCase {
    const char* where;
    Vector3 vehicle;
    bool recycled;
};

// The player's car at the origin facing +z, with a 130 m ring, 50 degrees either side of ahead
// kept up to 220 m.
class TrafficRecyclerCases : public testing::TestWithParam<RecycleCase> {};

TEST_P(TrafficRecyclerCases, OnlyCarsFarBehindOrFarOffAheadGoBackToThePool) {
    TrafficRecycler recycler;
    recycler.recycleDistance = 130;
    recycler.aheadHalfAngle = 50;
    recycler.recycleAheadDistance = 220;
    EXPECT_EQ(recycler.WouldRecycle(GetParam().vehicle, {0, 0, 0}, {0, 0, 1}), GetParam().recycled);
}

// The two rows aside are equally far away, about 189 m, and differ in their angle: (100, 160) is
// 32 degrees off and is kept up to 220 m, while (160, 100) is 58 degrees off and falls under the
// 130 m ring. The last row is 140 m up but 10 m away on the ground, so height must not count.
INSTANTIATE_TEST_SUITE_P(Places, TrafficRecyclerCases,
                         testing::Values(RecycleCase{"near behind", {0, 0, -120}, false},
                                         RecycleCase{"just past the ring behind", {0, 0, -135}, true},
                                         RecycleCase{"beside, past the ring", {140, 0, 0}, true},
                                         RecycleCase{"ahead, past the ring", {0, 0, 200}, false},
                                         RecycleCase{"ahead a little aside", {100, 0, 160}, false},
                                         RecycleCase{"ahead but far aside", {160, 0, 100}, true},
                                         RecycleCase{"far ahead", {0, 0, 225}, true},
                                         RecycleCase{"near, high above", {0, 140, 10}, false}),
                         [](const testing::TestParamInfo<RecycleCase>& c) {
                             // GoogleTest does not accept spaces or commas in a test name, so they
                             // become underscores. The results must stay unique.
                             std::string name = c.param.where;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
} // namespace kerbside
