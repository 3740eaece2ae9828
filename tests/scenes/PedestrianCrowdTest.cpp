#include "scenes/PedestrianCrowd.hpp"

#include "core/Random.hpp"
#include "scenes/CityLayout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kerbside {
namespace {

const CityLayout& GameCity() {
    static const CityLayout city = CityLayout::Load(CityLayout::DefaultPath());
    return city;
}

// How far a point lies inside the asphalt of the street it is on (negative: off every road).
float IntoRoad(const CityLayout& city, Vector3 p) {
    float deepest = -1e9f;
    for (const auto& street : city.Streets()) {
        Vector3 d = street.Direction();
        Vector3 rel = p - street.start;
        float along = rel.x * d.x + rel.z * d.z;
        float across = std::fabs(rel.x * d.z - rel.z * d.x);
        if (along < 0 || along > street.Length())
            continue;
        deepest = std::max(deepest, street.HalfWidth() - across);
    }
    return deepest;
}

class PedestrianCrowdTest : public testing::Test {
  protected:
    void SetUp() override { crowd.Populate(GameCity()); }
    PedestrianCrowd crowd;
};

// A minute of play at 60 frames a second: everyone keeps walking, many go round corners, and
// nobody's body (a quarter metre either side of the feet) ever reaches a road.
TEST_F(PedestrianCrowdTest, PeopleStayOffTheRoadOverAMinuteWhileWalkingRoundCorners) {
    const auto& walkers = crowd.walkers();
    ASSERT_GT(walkers.size(), 300u);
    std::vector<int> startPavement;
    std::vector<float> walked(walkers.size(), 0);
    std::vector<Vector3> last;
    for (const auto& w : walkers) {
        startPavement.push_back(w.pavement);
        last.push_back(crowd.PositionOf(w));
    }
    constexpr float kBody = 0.25f;
    int onRoad = 0;
    for (int frame = 1; frame <= 60 * 60; ++frame) {
        crowd.Advance(1.f / 60.f);
        if (frame % 10 != 0)
            continue;
        for (size_t i = 0; i < walkers.size(); ++i) {
            Vector3 at = crowd.PositionOf(walkers[i]);
            walked[i] += Vector3::Distance(at, last[i]);
            last[i] = at;
            if (IntoRoad(GameCity(), at) > -kBody && onRoad++ < 5)
                ADD_FAILURE() << "walker " << i << " at " << at.x << ", " << at.z << " in frame " << frame;
        }
    }
    EXPECT_EQ(onRoad, 0);
    size_t turned = 0;
    for (size_t i = 0; i < walkers.size(); ++i) {
        EXPECT_GT(walked[i], 50.f) << "walker " << i << " stood still";
        turned += walkers[i].pavement != startPavement[i];
    }
    EXPECT_GT(turned, walkers.size() / 4) << "few went round a corner";
}

// Their legs swing as they walk, and they face the way they go.
TEST_F(PedestrianCrowdTest, AWalkersLegsSwingAndTheyFaceTheWayTheyGo) {
    const PedestrianCrowd::Walker& w = crowd.walkers().front();
    float lowest = 1, highest = -1;
    Vector3 before = crowd.PositionOf(w);
    for (int frame = 0; frame < 90; ++frame) {
        crowd.Advance(1.f / 60.f);
        float stride = crowd.PoseOf(w).stride;
        lowest = std::min(lowest, stride);
        highest = std::max(highest, stride);
    }
    EXPECT_LT(lowest, -0.5f);
    EXPECT_GT(highest, 0.5f);
    Vector3 moved = crowd.PositionOf(w) - before;
    if (!w.cornering && moved.magnitude() > 0.5f) {
        Vector3 facing = CityLayout::HeadingDirection(crowd.PoseOf(w).heading);
        EXPECT_GT(Vector3::Dot(facing, moved.normalized()), 0.9f);
    }
}

// Walkers far from the camera sleep between their turns, yet walk as far as everyone else; those
// the camera can see step every frame exactly as if nobody slept.
TEST_F(PedestrianCrowdTest, FarWalkersStepInTurnsAndNearOnesEveryFrame) {
    PedestrianCrowd everyone;
    everyone.Populate(GameCity());
    const Vector3 viewer = crowd.PositionOf(crowd.walkers()[crowd.walkers().size() / 2]);
    constexpr float kFrame = 1.f / 60.f;
    const auto& walkers = crowd.walkers();
    std::vector<Vector3> start;
    for (const auto& w : walkers)
        start.push_back(crowd.PositionOf(w));
    // The first round wakes or sends to sleep everyone; then a far walker moves once in a round.
    for (int frame = 0; frame < PedestrianCrowd::kSleepGroups; ++frame) {
        crowd.Advance(kFrame, viewer);
        everyone.Advance(kFrame);
    }
    std::vector<int> moves(walkers.size(), 0);
    for (int frame = 0; frame < 60 * 10; ++frame) {
        std::vector<Vector3> before;
        for (const auto& w : walkers)
            before.push_back(crowd.PositionOf(w));
        crowd.Advance(kFrame, viewer);
        everyone.Advance(kFrame);
        for (size_t i = 0; i < walkers.size(); ++i)
            moves[i] += crowd.PositionOf(walkers[i]) != before[i];
    }
    int near = 0, far = 0;
    for (size_t i = 0; i < walkers.size(); ++i) {
        SCOPED_TRACE("walker " + std::to_string(i));
        const float fromViewer = Vector3::Distance(start[i], viewer);
        const Vector3 at = crowd.PositionOf(walkers[i]), unslept = everyone.PositionOf(everyone.walkers()[i]);
        if (fromViewer < PedestrianCrowd::kAwakeReach - 25) {
            ++near;
            EXPECT_EQ(at, unslept);
        } else if (fromViewer > PedestrianCrowd::kAwakeReach + 25) {
            ++far;
            EXPECT_LE(moves[i], 60 * 10 / PedestrianCrowd::kSleepGroups + 1);
            EXPECT_LT(Vector3::Distance(at, unslept), 3.f) << "a sleeper fell behind";
        }
    }
    EXPECT_GT(near, 5);
    EXPECT_GT(far, 100);
}

// However long a step, the stride's phase stays within one turn.
TEST_F(PedestrianCrowdTest, TheStrideStaysWithinOneTurnAfterALongStep) {
    for (float seconds : {1.f / 60.f, 2.f, 100.f}) {
        crowd.Advance(seconds);
        for (const auto& w : crowd.walkers()) {
            EXPECT_GE(w.phase, 0.f) << seconds;
            EXPECT_LT(w.phase, 6.2831853f) << seconds;
        }
    }
}

// The people are only scenery: walking them takes nothing from the game's random numbers, so a
// seeded run plays the same with them as without.
TEST_F(PedestrianCrowdTest, WalkingDrawsNoneOfTheGamesRandomNumbers) {
    Random::Seed(42);
    float expected = Random::Value();
    Random::Seed(42);
    PedestrianCrowd another;
    another.Populate(GameCity());
    for (int frame = 0; frame < 600; ++frame)
        another.Advance(1.f / 60.f);
    EXPECT_EQ(Random::Value(), expected);
}

} // namespace
} // namespace kerbside
