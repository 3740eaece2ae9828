#include "car/AntiRollBar.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "car/VehicleWorld.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/WheelCollider.hpp"

namespace kerbside {
namespace {

using test::VehicleTest;
using test::VehicleWorld;

constexpr float kFactor = 20000;

// The taxi with a bar on its front axle, on ground under the left wheels, the right ones or
// neither. Everything else is the same in every run, so what the bar adds is the difference.
struct AxleRun {
    bool leftGrounded = false, rightGrounded = false;
    float travelLeft = 0, travelRight = 0;
    Vector3 velocityChange, spinChange;
    Vector3 upLeft, upRight;
};

AxleRun RunAxle(bool groundLeft, bool groundRight, float factor) {
    VehicleWorld world;
    // Strips along the car with a gap under its middle.
    if (groundLeft)
        world.AddGroundBox({-25.1f, -0.5f, 0}, {50, 1, 50});
    if (groundRight)
        world.AddGroundBox({25.1f, -0.5f, 0}, {50, 1, 50});
    PlayerCarParts& car = world.AddCar({0, 0, 0}, 0);
    auto& bar = car.root->AddComponent<AntiRollBar>();
    bar.m_mywheelleft = car.wheels[PlayerCar::FrontLeft];
    bar.m_mywheelright = car.wheels[PlayerCar::FrontRight];
    bar.AntiRollFactor = factor;
    world.Steps(1); // the wheels find the ground in the first step; the bar acts from the next
    AxleRun run;
    run.travelLeft = AntiRollBar::Travel(*bar.m_mywheelleft, run.leftGrounded);
    run.travelRight = AntiRollBar::Travel(*bar.m_mywheelright, run.rightGrounded);
    run.upLeft = bar.m_mywheelleft->transform().up();
    run.upRight = bar.m_mywheelright->transform().up();
    Vector3 v0 = car.rigidbody->velocity(), w0 = car.rigidbody->angularVelocity();
    world.Steps(1);
    run.velocityChange = car.rigidbody->velocity() - v0;
    run.spinChange = car.rigidbody->angularVelocity() - w0;
    return run;
}

class AntiRollBarTest : public VehicleTest {};

TEST_F(AntiRollBarTest, WithBothWheelsInTheAirItPushesNothing) {
    AxleRun with = RunAxle(false, false, kFactor), without = RunAxle(false, false, 0);
    EXPECT_FALSE(with.leftGrounded);
    EXPECT_FALSE(with.rightGrounded);
    EXPECT_EQ(with.travelLeft, 1);
    EXPECT_EQ(with.travelRight, 1);
    EXPECT_EQ(with.velocityChange, without.velocityChange);
    EXPECT_EQ(with.spinChange, without.spinChange);
}

struct OneWheelCase {
    const char* name;
    bool left;
};

class OneWheelTest : public AntiRollBarTest, public testing::WithParamInterface<OneWheelCase> {};

TEST_P(OneWheelTest, WithOneWheelDownItPushesAtThatWheelAloneTakingTheOtherAsFullyExtended) {
    const bool left = GetParam().left;
    AxleRun with = RunAxle(left, !left, kFactor), without = RunAxle(left, !left, 0);
    ASSERT_EQ(with.leftGrounded, left);
    ASSERT_EQ(with.rightGrounded, !left);
    float travel = left ? with.travelLeft : with.travelRight;
    EXPECT_EQ(left ? with.travelRight : with.travelLeft, 1) << "the wheel in the air counts as extended";
    ASSERT_GT(travel, 0);
    ASSERT_LT(travel, 1);
    // force = (left − right) × factor; the left wheel gets −force, the right +force, along its up.
    float force = (with.travelLeft - with.travelRight) * kFactor;
    Vector3 push = left ? with.upLeft * -force : with.upRight * force;
    Vector3 expected = push * (Time::fixedDeltaTime() / PlayerCarBuilder::kMass);
    Vector3 added = with.velocityChange - without.velocityChange;
    EXPECT_GT(push.y, 0) << "the compressed side is pushed up";
    EXPECT_NEAR(added.y, expected.y, std::fabs(expected.y) * 0.05f);
    EXPECT_NEAR(added.x, expected.x, 1e-3f);
    EXPECT_NEAR(added.z, expected.z, 1e-3f);
    // Pushed up at one side only, the car rolls toward the other.
    Vector3 spin = with.spinChange - without.spinChange;
    float rollAboutForward = Vector3::Dot(spin, Vector3::forward());
    EXPECT_GT(std::fabs(rollAboutForward), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Sides, OneWheelTest,
                         testing::Values(OneWheelCase{"Left", true}, OneWheelCase{"Right", false}),
                         [](const testing::TestParamInfo<OneWheelCase>& testCase) {
                             return testCase.param.name;
                         });

TEST_F(AntiRollBarTest, PushesEachSideTheOtherWayRound) {
    AxleRun leftOnly = RunAxle(true, false, kFactor), leftBare = RunAxle(true, false, 0);
    AxleRun rightOnly = RunAxle(false, true, kFactor), rightBare = RunAxle(false, true, 0);
    float leftRoll = (leftOnly.spinChange - leftBare.spinChange).z;
    float rightRoll = (rightOnly.spinChange - rightBare.spinChange).z;
    EXPECT_LT(leftRoll * rightRoll, 0)
        << "a push under the left wheel rolls the car the other way from one under the right";
}

TEST_F(AntiRollBarTest, TakesTheBodyOnItsOwnObjectAtStart) {
    VehicleWorld world;
    world.AddGround();
    PlayerCarParts& car = world.AddCar();
    auto& bar = car.root->AddComponent<AntiRollBar>();
    EXPECT_EQ(bar.AntiRollFactor, 0);
    world.Frame();
    EXPECT_EQ(bar.CarRigidBody, car.rigidbody);
}

} // namespace
} // namespace kerbside
