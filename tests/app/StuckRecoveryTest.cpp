#include "app/autopilot/StuckRecovery.hpp"

#include <gtest/gtest.h>

namespace kerbside {
namespace {

constexpr double kFrame = 1.0 / 60;

// Frames of pushing against a wall (full throttle, standing) from `from` for `seconds`; returns the
// time of the first frame that reversed, or -1.
double PushUntilReversing(StuckRecovery& recovery, double from, double seconds, float steering) {
    for (double t = from; t < from + seconds; t += kFrame)
        if (recovery.Update(t, 0.5f, 1, steering))
            return t;
    return -1;
}

TEST(StuckRecovery, BacksOffSteeringTheOtherWayAfterPushingAWhile) {
    struct Case {
        float steering;
        float reverseSteer;
    };
    for (const Case c : {Case{0.6f, -1}, Case{-0.6f, 1}, Case{0, 1}}) {
        StuckRecovery recovery;
        const double started = PushUntilReversing(recovery, 0, 5, c.steering);
        EXPECT_GT(started, StuckRecovery::kStuckAfterSeconds);
        EXPECT_LT(started, StuckRecovery::kStuckAfterSeconds + 2 * kFrame);
        EXPECT_TRUE(recovery.StartedNow());
        EXPECT_EQ(recovery.ReverseSteer(), c.reverseSteer) << "steering " << c.steering;
        // It keeps reversing for its time whatever the driver asks, then drives again.
        EXPECT_TRUE(recovery.Update(started + 1, 0, 1, c.steering));
        EXPECT_FALSE(recovery.StartedNow());
        EXPECT_FALSE(recovery.Update(started + StuckRecovery::kReverseSeconds + kFrame, 0, 0, 0));
    }
}

TEST(StuckRecovery, MovingOrEasingOffStartsTheWaitAgain) {
    struct Case {
        const char* what;
        float speedKmh;
        float throttle;
    };
    for (const Case c : {Case{"moving", 5, 1}, Case{"backing up", -5, 1}, Case{"easing off", 0, 0.2f}}) {
        StuckRecovery recovery;
        EXPECT_EQ(PushUntilReversing(recovery, 0, 2, 0), -1);
        EXPECT_FALSE(recovery.Update(2, c.speedKmh, c.throttle, 0)) << c.what;
        // The clock starts again: another full wait is needed.
        EXPECT_EQ(PushUntilReversing(recovery, 2 + kFrame, 2, 0), -1) << c.what;
        EXPECT_GT(PushUntilReversing(recovery, 4 + kFrame, 2, 0), 0) << c.what;
    }
}

} // namespace
} // namespace kerbside
