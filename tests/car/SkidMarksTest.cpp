/*
 * Checks the slip limits on a bare SkidMarks, then the marks it lays while a simulated car drives.
 * The fixture builds ground and car, adds the component with a small pool and lets a second pass.
 * The driving tests then steer through the shared Input state and read the running count of marks
 * laid and the pool objects under the holder.
 */
#include "car/SkidMarks.hpp"

#include <gtest/gtest.h>

#include "car/PlayerCar.hpp"
#include "car/VehicleWorld.hpp"
#include "core/Input.hpp"

namespace kerbside {
namespace {

using test::VehicleTest;
using test::VehicleWorld;

struct SlipCase {
    float forward, sideways;
    bool skids;
};

TEST(SkidMarksLimits, AWheelSkidsPastEitherLimit) {
    SkidMarks marks;
    // The limits themselves do not skid: 0.5 forward and 0.3 sideways are still grip, 0.51 and
    // 0.31 are past it. The sign does not matter, as -1 and -0.4 show, and two slips below their
    // limits do not add up to a skid.
    const SlipCase cases[] = {{0, 0, false},    {0.5f, 0, false}, {0.51f, 0, true}, {-1, 0, true},
                              {0, 0.3f, false}, {0, 0.31f, true}, {0, -0.4f, true}, {0.2f, -0.2f, false}};
    for (const SlipCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward << " / " << c.sideways);
        EXPECT_EQ(marks.IsSkidding(c.forward, c.sideways), c.skids);
    }
}

class SkidMarksTest : public VehicleTest {
  protected:
    void SetUp() override {
        VehicleTest::SetUp();
        world.AddGround();
        world.AddCar();
        marks = &world.car.root->AddComponent<SkidMarks>();
        // Set before the first frame runs, because the tests below count on exactly 40 pooled
        // marks.
        marks->poolSize = 40;
        world.Run(1);
    }
    int ShownMarks() const {
        int shown = 0;
        for (Transform* mark : marks->holder()->transform().children())
            shown += mark->gameObject().activeSelf();
        return shown;
    }

    VehicleWorld world;
    SkidMarks* marks = nullptr;
};

TEST_F(SkidMarksTest, TheMarksLieUnderAHolderForTheTidier) {
    ASSERT_NE(marks->holder(), nullptr);
    EXPECT_EQ(marks->holder()->tag, "SkidTrashHolder");
    EXPECT_EQ(marks->holder()->transform().children().size(), 40u);
    EXPECT_EQ(ShownMarks(), 0);
}

TEST_F(SkidMarksTest, RollingGentlyLeavesNoMarks) {
    Input::drive().SetPedal(0.35f);
    world.Run(4);
    // Shows that the car really drove, as a parked one would leave no marks either.
    EXPECT_GT(world.car.car->speed(), 15);
    EXPECT_EQ(marks->marksLaid(), 0);
}

TEST_F(SkidMarksTest, ALockedSlideLaysStreaksOnTheGroundBehindTheWheels) {
    Input::drive().SetPedal(1);
    world.Run(5);
    ASSERT_GT(world.car.car->speed(), 50);
    // Hard acceleration may already have laid marks, so only those added by the slide are judged.
    int before = marks->marksLaid();
    Input::drive().SetPedal(-1); // the brakes on hard
    Input::drive().handbrake = true;
    Input::drive().steer = 1;
    world.Run(1.5);
    EXPECT_GT(marks->marksLaid(), before + 5);
    EXPECT_GT(ShownMarks(), 5);
    for (Transform* mark : marks->holder()->transform().children()) {
        if (!mark->gameObject().activeSelf())
            continue;
        EXPECT_NEAR(mark->position().y, marks->lift, 0.05f) << "laid on the ground";
        EXPECT_GT(mark->up().y, 0.99f);
        // A mark may be longer than the segment limit by up to one mark width.
        EXPECT_LE(mark->localScale().z, marks->maxSegmentLength + marks->markWidth);
    }
}

TEST_F(SkidMarksTest, ALongSlideReusesTheOldestMarks) {
    Input::drive().SetPedal(1);
    world.Run(5);
    Input::drive().SetPedal(-1);
    Input::drive().handbrake = true;
    Input::drive().steer = 1;
    world.Run(4);
    // More marks laid than the pool has objects means that some objects were used again.
    EXPECT_GT(marks->marksLaid(), 40);
    EXPECT_EQ(marks->holder()->transform().children().size(), 40u) << "a fixed pool";
    EXPECT_LE(ShownMarks(), 40);
}

TEST_F(SkidMarksTest, TheHolderGoesWithTheCar) {
    // The Ref turns false once its object is destroyed, which a plain pointer could not tell.
    Ref<SceneObject> holder = marks->holder();
    Object::Destroy(world.car.root.get());
    world.Frame();
    world.Frame();
    EXPECT_FALSE(holder);
}

} // namespace
} // namespace kerbside
