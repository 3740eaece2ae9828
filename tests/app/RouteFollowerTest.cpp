#include "app/autopilot/RouteFollower.hpp"

#include <gtest/gtest.h>

namespace kerbside {
namespace {

TEST(RouteFollower, SignedAngleIsPositiveToTheRight) {
    // x is to the right of a body facing +z.
    EXPECT_NEAR(RouteFollower::SignedAngleOnGround({0, 0, 1}, {1, 0, 1}), 45, 1e-3);
    EXPECT_NEAR(RouteFollower::SignedAngleOnGround({0, 0, 1}, {-1, 0, 1}), -45, 1e-3);
    EXPECT_NEAR(RouteFollower::SignedAngleOnGround({1, 0, 0}, {0, 0, -1}), 90, 1e-3);
}

TEST(RouteFollower, SteersTowardTheRouteAndSpeedsUp) {
    RouteFollower f;
    f.SetRoute({{0, 0, 0}, {0, 0, 100}});
    // Car left of the line, facing along it: steer right, throttle on.
    DriveCommand c = f.Update({-3, 0, 10}, {0, 0, 1}, 0);
    EXPECT_GT(c.horizontal, 0);
    EXPECT_GT(c.vertical, 0);
    EXPECT_NEAR(f.remainingDistance(), 90, 0.5);
}

TEST(RouteFollower, BrakesWhenFasterThanTheCapAndNearTheEnd) {
    RouteFollower f;
    f.SetRoute({{0, 0, 0}, {0, 0, 100}});
    EXPECT_LT(f.Update({0, 0, 10}, {0, 0, 1}, 60, 20).vertical, 0);
    // Two metres from the end at speed: slow down.
    EXPECT_LT(f.Update({0, 0, 98}, {0, 0, 1}, 50).vertical, 0);
}

TEST(RouteFollower, SlowsForASharpBendAhead) {
    RouteFollower straight, bend;
    straight.SetRoute({{0, 0, 0}, {0, 0, 40}, {0, 0, 200}});
    bend.SetRoute({{0, 0, 0}, {0, 0, 40}, {160, 0, 40}});
    float onStraight = straight.Update({0, 0, 10}, {0, 0, 1}, 45).vertical;
    float beforeBend = bend.Update({0, 0, 10}, {0, 0, 1}, 45).vertical;
    EXPECT_LT(beforeBend, onStraight);
}

TEST(RouteFollower, WithoutARouteItStops) {
    RouteFollower f;
    EXPECT_LT(f.Update({0, 0, 0}, {0, 0, 1}, 30).vertical, 0);
    EXPECT_EQ(f.Update({0, 0, 0}, {0, 0, 1}, 0).vertical, 0);
}

} // namespace
} // namespace kerbside
