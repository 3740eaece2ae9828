/*
 * Checks the scalar helpers of Mathf against hand-worked values and against rules that must hold
 * across a sweep of inputs. Angle results are compared through Mathf::DeltaAngle, so a test of
 * LerpAngle also relies on DeltaAngle, which has its own sweep below. The SmoothDamp tests feed
 * value and velocity back into the next call, as a caller does from frame to frame.
 */
#include "core/Mathf.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace kerbside {
namespace {

TEST(MathfLerp, ClampsTheFactor) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 6, 0.25f), 3);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 6, -1), 2);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 6, 1.5f), 6);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 6, 1.5f), 8);
}

struct LerpAngleCase {
    float from, to, t, expected;
};

TEST(MathfLerpAngle, GoesTheShortWayAcrossZeroAnd360) {
    const std::vector<LerpAngleCase> cases = {
        {350, 10, 0.5f, 0},     {10, 350, 0.5f, 0}, {0, 270, 0.5f, 315}, {350, 10, 0.25f, 355},
        {350, 10, 1, 10},       {350, 10, 2, 10},   {350, 10, -1, 350},  {1070, 10, 0.5f, 0},
        {-170, 170, 0.5f, 180}, {30, 60, 0.5f, 45},
    };
    for (const LerpAngleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " at " << c.t);
        // Compares as angles, so 360 and 0 count as equal. From 0 to 270 the short way is -90,
        // half of it is -45, and that matches the expected 315.
        EXPECT_NEAR(Mathf::DeltaAngle(Mathf::LerpAngle(c.from, c.to, c.t), c.expected), 0, 1e-3f);
    }
}

TEST(MathfDeltaAngle, StaysWithinMinus180To180) {
    for (float a = -720; a <= 720; a += 7.5f) {
        for (float b = -720; b <= 720; b += 11.25f) {
            float d = Mathf::DeltaAngle(a, b);
            // A half turn must come out as +180, which is why only the lower bound is exclusive.
            ASSERT_GT(d, -180.f);
            ASSERT_LE(d, 180.f);
            ASSERT_NEAR(std::remainder(a + d - b, 360.f), 0, 1e-3f) << a << " " << b;
        }
    }
}

TEST(MathfRepeat, StaysBelowTheLength) {
    // In float, -1e-8 + 360 rounds to exactly 360, so wrapping by a plain addition would reach the
    // length itself.
    for (float t : {-1e-8f, -360.f, -0.5f, 0.f, 359.99997f, 360.f, 725.f}) {
        float r = Mathf::Repeat(t, 360);
        EXPECT_GE(r, 0.f) << t;
        EXPECT_LT(r, 360.f) << t;
    }
}

struct SmoothDampCase {
    const char* name;
    float start, target, smoothTime, deltaTime, maxSpeed;
};

TEST(MathfSmoothDamp, ConvergesWithoutOvershoot) {
    const std::vector<SmoothDampCase> cases = {
        {"upward, small steps", 0, 10, 0.3f, 1 / 60.f, Mathf::Infinity},
        {"downward, small steps", 5, -3, 0.1f, 1 / 60.f, Mathf::Infinity},
        {"steps longer than the smooth time", 0, 10, 0.05f, 0.2f, Mathf::Infinity},
        {"speed-limited", 0, 100, 0.5f, 0.02f, 20},
        {"tiny smooth time", 1, 2, 0.f, 1 / 60.f, Mathf::Infinity},
    };
    for (const SmoothDampCase& c : cases) {
        SCOPED_TRACE(c.name);
        float value = c.start, velocity = 0;
        // Multiplying by the direction lets one pair of inequalities serve rising and falling
        // cases: going from 5 to -3, a value of -3.1 gives +0.1, an overshoot.
        const float direction = c.target > c.start ? 1.f : -1.f;
        float previous = value;
        for (int i = 0; i < 5000; ++i) {
            value = Mathf::SmoothDamp(value, c.target, velocity, c.smoothTime, c.maxSpeed, c.deltaTime);
            ASSERT_LE((value - c.target) * direction, 1e-5f) << "overshot at step " << i;
            ASSERT_GE((value - previous) * direction, -1e-5f) << "turned back at step " << i;
            previous = value;
        }
        EXPECT_NEAR(value, c.target, 1e-3f);
    }
}

TEST(MathfSmoothDamp, HoldsStillAtTheTarget) {
    float velocity = 0;
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(4, 4, velocity, 0.3f, 1 / 60.f), 4);
    EXPECT_FLOAT_EQ(velocity, 0);
}

TEST(MathfSaturatingAdd, StopsAtTheEndsOfInt) {
    EXPECT_EQ(Mathf::SaturatingAdd(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(Mathf::SaturatingAdd(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(Mathf::SaturatingAdd(100, 23), 123);
    // The second argument has to stay wider than int until the sum is clamped; narrowed first,
    // LLONG_MAX would turn into -1.
    EXPECT_EQ(Mathf::SaturatingAdd(0, LLONG_MAX), INT_MAX);
}

} // namespace
} // namespace kerbside
