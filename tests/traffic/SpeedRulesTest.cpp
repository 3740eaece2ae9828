#include <gtest/gtest.h>

#include <cmath>

#include "TrafficFixture.hpp"
#include "core/Mathf.hpp"

namespace kerbside::test {
namespace {

// Frames of 1/64 s add up exactly, so the 1.5 s restore lands on a known frame.
constexpr double kExactFrame = 1.0 / 64;

// A vehicle brain driving at a speed the test sets, toward a node 40 m away.
class SpeedRules : public TrafficFixture {
  protected:
    void SetUp() override {
        TrafficFixture::SetUp();
        vehicle = &BareVehicle({0, 0, 0});
        target = &Node(Ahead(0), "Target");
        ai().TargetNode = *target;
        // As a template would set it: the normal top speed is copied when the brain is created.
        ai().topspeed = 50;
        ai().backuptopspeed = 50;
        ai().currentspeed = 50;
        RunFrames(1, kExactFrame); // start-up
    }
    TrafficVehicle& ai() { return AiOf(*vehicle); }
    // A point 40 m away, `degrees` to the right of straight ahead.
    static Vector3 Ahead(float degrees) {
        return {40 * std::sin(degrees * Mathf::Deg2Rad), 0, 40 * std::cos(degrees * Mathf::Deg2Rad)};
    }
    void Frame() { RunFrames(1, kExactFrame); }

    SceneObject* vehicle = nullptr;
    SceneObject* target = nullptr;
};

struct CautionCase {
    float degrees;
    float speed;
    bool junction;
    bool increaseDistCheck;
    bool slowed;
};

class Caution : public SpeedRules, public ::testing::WithParamInterface<CautionCase> {};

TEST_P(Caution, TheVehicleSlowsForABendOrAJunctionOnlyAboveItsCautiousSpeed) {
    const CautionCase& c = GetParam();
    target->transform().SetPosition(Ahead(c.degrees));
    if (c.junction)
        NodeOf(*target).ConnectedNode = {Node({0, 0, 90}, "Turn")};
    ai().increasedistcheck = c.increaseDistCheck;
    ai().currentspeed = c.speed;
    Frame();
    EXPECT_EQ(ai().topspeed, c.slowed ? ai().cautiousSpeed : 50.f);
    // Only the junction step leaves the flag up: at a bend the junction step lets go of it at once
    // (and starts the restore timer), while the top speed stays lowered.
    EXPECT_EQ(ai().SpeedClamped, c.slowed && c.junction);
}

INSTANTIATE_TEST_SUITE_P(
    AnglesSpeedsJunctions, Caution,
    ::testing::Values(CautionCase{25, 40, false, false, true}, CautionCase{-25, 40, false, false, true},
                      CautionCase{19, 40, false, false, false}, CautionCase{25, 15, false, false, false},
                      CautionCase{25, 15.1f, false, false, true}, CautionCase{0, 40, true, false, true},
                      CautionCase{0, 15, true, false, false}, CautionCase{25, 40, false, true, false},
                      CautionCase{0, 40, true, true, false}));

TEST_F(SpeedRules, ABendOfTheNodeAfterTheTargetSlowsTheVehicleToo) {
    SceneObject& after = Node({40, 0, 40}, "After");
    NodeOf(*target).NextNode = after;
    ai().currentspeed = 40;
    Frame(); // within 50 m of the target the frame draws its next node, 45 degrees off
    EXPECT_EQ(ai().NextTarget.get(), &after);
    EXPECT_GT(ai().nextnodeangle, ai().cautiousAngle);
    EXPECT_EQ(ai().topspeed, ai().cautiousSpeed);
}

TEST_F(SpeedRules, TheTopSpeedComesBackOneAndAHalfSecondsAfterTheBend) {
    target->transform().SetPosition(Ahead(45));
    ai().currentspeed = 40;
    Frame();
    ASSERT_EQ(ai().topspeed, ai().cautiousSpeed);
    // The bend's own frame already counts twice toward the restore (the junction step lets go of
    // the flag, then restores because the speed is not the normal one); every later frame once.
    EXPECT_FLOAT_EQ(ai().ReturnSpeedRout(), static_cast<float>(2 * kExactFrame));
    target->transform().SetPosition(Ahead(0));
    ai().currentspeed = 14;
    const int framesToRestore = static_cast<int>(1.5 / kExactFrame) - 2;
    for (int i = 1; i < framesToRestore; ++i)
        Frame();
    EXPECT_EQ(ai().topspeed, ai().cautiousSpeed) << "just before 1.5 s";
    Frame();
    EXPECT_EQ(ai().topspeed, 50.f) << "at 1.5 s";
    EXPECT_EQ(ai().ReturnSpeedRout(), 0.f);
}

TEST_F(SpeedRules, AfterAStopForAnObjectNowGoneTwoRestoresRunPerFrame) {
    ai().topspeed = 0;
    ai().forcereturnspeed = true;
    ai().currentspeed = 0;
    ASSERT_EQ(ai().ReturnSpeedRout(), 0.f);
    const int framesToRestore = static_cast<int>(1.5 / (2 * kExactFrame)); // 0.75 s
    for (int i = 1; i < framesToRestore; ++i)
        Frame();
    EXPECT_EQ(ai().topspeed, 0.f) << "just before 0.75 s";
    EXPECT_TRUE(ai().forcereturnspeed);
    Frame();
    EXPECT_EQ(ai().topspeed, 50.f) << "at 0.75 s";
    EXPECT_FALSE(ai().forcereturnspeed);
}

TEST_F(SpeedRules, RestoringDoesNothingAtTheNormalTopSpeed) {
    ai().currentspeed = 14;
    RunFrames(10, kExactFrame);
    EXPECT_EQ(ai().ReturnSpeedRout(), 0.f);
    EXPECT_EQ(ai().topspeed, 50.f);
}

TEST_F(SpeedRules, TheRestoreTimeCarriesOverBetweenSlowDowns) {
    ai().topspeed = ai().cautiousSpeed;
    ai().currentspeed = 14;
    RunFrames(16, kExactFrame); // 0.25 s of single restores
    EXPECT_FLOAT_EQ(ai().ReturnSpeedRout(), 0.25f);
    ai().topspeed = 50; // back to normal by other means
    RunFrames(16, kExactFrame);
    EXPECT_FLOAT_EQ(ai().ReturnSpeedRout(), 0.25f) << "nothing counts at the normal top speed";
    ai().topspeed = ai().cautiousSpeed;
    RunFrames(1, kExactFrame);
    EXPECT_FLOAT_EQ(ai().ReturnSpeedRout(), 0.25f + static_cast<float>(kExactFrame));
}

} // namespace
} // namespace kerbside::test
