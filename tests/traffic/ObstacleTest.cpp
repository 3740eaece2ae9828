#include <gtest/gtest.h>

#include "TrafficFixture.hpp"
#include "physics/BoxCollider.hpp"
#include "traffic/TrafficStats.hpp"

#include <ostream>
#include <string>

namespace kerbside::test {
namespace {

// The longest a traffic vehicle may stand with nothing to wait for.
constexpr double kLongestStandstill = 10;

// Something standing in a traffic vehicle's lane that no sensor of it sees: a post, a tree, a car
// parked across the street; the vehicle drives into it from 12 m away.
struct InTheLane {
    const char* name;
    Vector3 size;
    float across; // of its centre from the lane's line
};

const InTheLane kInTheLane[] = {
    {"Post", {0.3f, 3, 0.3f}, 0},
    {"TreeOffCentre", {0.4f, 3, 0.4f}, 0.6f},
    {"ParkedCarAcross", {4.3f, 1.5f, 1.8f}, 0},
    {"WallAcross", {12, 2, 0.6f}, 0},
};

void PrintTo(const InTheLane& c, std::ostream* os) {
    *os << c.name;
}

class StuckAgainstAnObstacle : public TrafficFixture, public ::testing::WithParamInterface<InTheLane> {};

TEST_P(StuckAgainstAnObstacle, TheVehicleGetsGoingOrLeavesPlayWithinTenSeconds) {
    Ground();
    const InTheLane& c = GetParam();
    SceneObject& obstacle = engine.CreateObject(c.name);
    obstacle.isStatic = true;
    obstacle.transform().SetPosition({c.across, c.size.y / 2, 12});
    obstacle.AddComponent<BoxCollider>().size = c.size;
    SceneObject& car = Vehicle({0, 0, 0}, 0);
    AiOf(car).TargetNode = Node({0, 0, 150}, "Away");

    bool gotPast = false;
    for (double t = 0; t < 3 * kLongestStandstill; t += kFrame) {
        RunFrames(1);
        gotPast = gotPast || (car.activeSelf() && car.transform().position().z > 14);
    }
    EXPECT_LT(TrafficStats::Current().longestStandstillSeconds, kLongestStandstill);
    EXPECT_TRUE(gotPast || TrafficStats::Current().hiddenStuck == 1)
        << "it got past the obstacle or left play stuck";
}

INSTANTIATE_TEST_SUITE_P(InTheLane, StuckAgainstAnObstacle, ::testing::ValuesIn(kInTheLane),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace kerbside::test
