/*
 * Feeds WheelSpin fixed inputs step by step, without a scene or an engine, and checks the slip,
 * rotation speed and angle it derives from them. Grounded builds the input for a wheel on the
 * ground and SpinFor repeats it long enough for the wheel to settle. The spin state carries over
 * between steps, so tests that change the input midway keep one WheelSpin and call Step
 * themselves.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "physics/WheelSpin.hpp"

namespace kerbside::test {
namespace {

constexpr float kStep = 0.02f;

// Starts from a fresh wheel and holds the input constant; 50 steps of 0.02 make one simulated
// second.
WheelSpin SpinFor(WheelSpin::Input in, int steps) {
    WheelSpin spin;
    for (int i = 0; i < steps; ++i)
        spin.Step(in, kStep);
    return spin;
}

struct SpinCase {
    const char* name;
    WheelSpin::Input input;
    float minForwardSlip;
    float maxForwardSlip;
};

class WheelSpinCaseTest : public ::testing::TestWithParam<SpinCase> {};

TEST_P(WheelSpinCaseTest, SlipsFromWheelAgainstGround) {
    WheelSpin spin = SpinFor(GetParam().input, 50);
    EXPECT_GE(spin.forwardSlip(), GetParam().minForwardSlip);
    EXPECT_LE(spin.forwardSlip(), GetParam().maxForwardSlip);
}

// Radius and lateral speed keep the defaults of Input, so tests that need them set them
// afterwards.
WheelSpin::Input Grounded(float speed, float engine, float brake, float grip) {
    WheelSpin::Input in;
    in.grounded = true;
    in.groundSpeed = speed;
    in.engineForce = engine;
    in.brakeForce = brake;
    in.grip = grip;
    return in;
}

// The grip decides the outcome: at grip 1 the ground holds the wheel at its own speed and slip
// stays near 0, while at 0.3 an engine force of 3000 spins it past the ground. A wheel locked on
// moving ground tends towards -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, WheelSpinCaseTest,
    ::testing::Values(SpinCase{"RollingWithGrip", Grounded(10, 1500, 0, 1), -0.01f, 0.01f},
                      SpinCase{"CoastingWithGrip", Grounded(-4, 0, 0, 1), -0.01f, 0.01f},
                      SpinCase{"SpinningAtStandstill", Grounded(0, 3000, 0, 0.3f), 1.f, 100.f},
                      SpinCase{"SpinningAtSpeed", Grounded(20, 3000, 0, 0.3f), 0.05f, 1.f},
                      SpinCase{"LockedByTheBrake", Grounded(10, 0, 20000, 0.1f), -1.f, -0.5f},
                      SpinCase{"BrakeHeldByGrip", Grounded(10, 0, 500, 1), -0.01f, 0.01f}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(WheelSpinTest, RollsAtTheGroundSpeedAndCountsRevolutions) {
    WheelSpin::Input in = Grounded(7, 0, 0, 1);
    in.radius = 0.35f;
    WheelSpin spin = SpinFor(in, 50);
    // 7 / 0.35 is 20 rad/s, or about 191 rpm.
    EXPECT_NEAR(spin.angularVelocity(), 7 / 0.35f, 1e-3f);
    EXPECT_NEAR(spin.rpm(), 7 / (2 * std::numbers::pi_v<float> * 0.35f) * 60, 0.01f);
    // At 20 rad/s one second is roughly 1146 degrees, more than three turns, so the angle must
    // have been wrapped.
    EXPECT_GE(spin.spinDegrees(), 0.f);
    EXPECT_LT(spin.spinDegrees(), 360.f);
}

TEST(WheelSpinTest, InTheAirTheMotorSpinsItUpAndTheBrakeStopsItWithoutTurningItBack) {
    WheelSpin::Input in;
    in.engineForce = 1000;
    WheelSpin spin;
    for (int i = 0; i < 20; ++i)
        spin.Step(in, kStep);
    float spun = spin.angularVelocity();
    EXPECT_GT(spun, 10.f);
    in.engineForce = 0;
    in.brakeForce = 100000;
    // The brake is far stronger than one step needs. Applied in full it would turn the wheel
    // backwards, so the result must stop at exactly zero and stay there.
    spin.Step(in, kStep);
    EXPECT_EQ(spin.angularVelocity(), 0.f);
    spin.Step(in, kStep);
    EXPECT_EQ(spin.angularVelocity(), 0.f);
    EXPECT_EQ(spin.forwardSlip(), 0.f) << "no ground, no slip";
}

TEST(WheelSpinTest, SidewaysSlipIsTheShareOfTheSpeedAcrossTheWheel) {
    WheelSpin::Input in = Grounded(0, 0, 0, 1);
    in.lateralSpeed = 6;
    WheelSpin spin;
    spin.Step(in, kStep);
    // Slip is lateral speed over total speed: 6 / 6 = 1 here, and 6 / sqrt(64 + 36) = 0.6 once the
    // wheel also moves forward at 8.
    EXPECT_NEAR(spin.sidewaysSlip(), 1, 1e-5f);
    in.groundSpeed = 8;
    spin.Step(in, kStep);
    EXPECT_NEAR(spin.sidewaysSlip(), 0.6f, 1e-5f);
}

} // namespace
} // namespace kerbside::test
