#include "app/autopilot/KeyboardDriver.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kerbside {
namespace {

constexpr double kFrame = 1.0 / 60;

// A car at the origin heading +z at 40 km/h, with a long straight route line along x = lineX and
// the target far up it.
KeyboardDriver::View ViewOfALine(float lineX, float speedKmh = 40) {
    KeyboardDriver::View view;
    view.position = {0, 0, 0};
    view.forward = {0, 0, 1};
    view.speedKmh = speedKmh;
    view.route = {{lineX, 0, -10}, {lineX, 0, 400}};
    view.target = {lineX, 0, 400};
    view.hasTarget = true;
    return view;
}

// Frames of a driver looking at one view from `from` for `seconds`; the keys it holds at each frame.
std::vector<KeyPresses> Watch(KeyboardDriver& driver, const KeyboardDriver::View& view, double from,
                              double seconds) {
    std::vector<KeyPresses> held;
    for (double t = from; t < from + seconds - 1e-9; t += kFrame)
        held.push_back(driver.Update(t, view));
    return held;
}

// Whatever it sees, its hands follow 0.2 s later: the keys held change no sooner.
TEST(KeyboardDriver, ItsHandsFollowWhatItSawAfterTheReaction) {
    KeyboardDriver driver;
    std::vector<KeyPresses> straight = Watch(driver, ViewOfALine(0), 0, 1);
    EXPECT_FALSE(straight.back().left || straight.back().right) << "on the line it holds no steering key";
    EXPECT_TRUE(straight.back().throttle) << "and drives on below its town speed";

    // The line now lies far to the right: the right key goes down 0.2 s later (a frame's rounding).
    std::vector<KeyPresses> turning = Watch(driver, ViewOfALine(6), 1, 0.5);
    int firstRight = -1;
    for (size_t i = 0; i < turning.size() && firstRight < 0; ++i)
        if (turning[i].right)
            firstRight = static_cast<int>(i);
    ASSERT_GE(firstRight, 0);
    double delay = firstRight * kFrame;
    EXPECT_GE(delay, KeyboardDriver::kReactionSeconds - kFrame);
    EXPECT_LE(delay, KeyboardDriver::kReactionSeconds + KeyboardDriver::kDecideEverySeconds + kFrame);
    EXPECT_FALSE(turning.back().left);
}

struct SteerCase {
    float lineX;
    bool held; // true: a key held down; false: taps, down one decision and up the next
    bool right;
};

// Far off the nose the line calls for a held key, a little off it for taps, either way round.
TEST(KeyboardDriver, TapsTowardsALineNearTheNoseAndHoldsForOneFarOff) {
    const SteerCase cases[] = {
        {0.6f, false, true}, {-0.6f, false, false}, {6, true, true}, {-6, true, false}};
    for (const SteerCase& c : cases) {
        SCOPED_TRACE(c.lineX);
        KeyboardDriver driver;
        std::vector<KeyPresses> held = Watch(driver, ViewOfALine(c.lineX), 0, 2);
        int down = 0, releases = 0;
        bool wasDown = false;
        for (const KeyPresses& keys : held) {
            bool steering = c.right ? keys.right : keys.left;
            EXPECT_FALSE(c.right ? keys.left : keys.right) << "never the other way";
            down += steering;
            releases += wasDown && !steering;
            wasDown = steering;
        }
        if (c.held) {
            EXPECT_EQ(releases, 0);
            EXPECT_GT(down, static_cast<int>(held.size()) * 3 / 4);
        } else {
            EXPECT_GE(releases, 5) << "taps, not a held key";
            EXPECT_LT(down, static_cast<int>(held.size()) * 2 / 3);
        }
    }
}

// Stuck and backing out, it holds the brake key (reverse at a standstill) and steers as told.
TEST(KeyboardDriver, BacksOutWithTheBrakeKeySteeringTheOtherWay) {
    KeyboardDriver driver;
    KeyboardDriver::View view = ViewOfALine(0, 0);
    view.backingOut = true;
    view.backOutSteer = -1;
    KeyPresses keys = Watch(driver, view, 0, 0.5).back();
    EXPECT_TRUE(keys.brake);
    EXPECT_FALSE(keys.throttle);
    EXPECT_TRUE(keys.left);
    EXPECT_FALSE(keys.right);
}

} // namespace
} // namespace kerbside
