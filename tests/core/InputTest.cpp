/*
 * Checks the input state by button edges within a frame, and by taking a snapshot of buttons,
 * drive and look that can later be restored. The state is static and shared by the whole process,
 * so the fixture resets it before and after each test. The tests set buttons or write through
 * drive() and look(), capture, then change or reset the state before they restore and compare.
 */
#include "core/Input.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kerbside {
namespace {

class InputTest : public testing::Test {
  protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, AButtonIsDownOnlyInTheFrameItWentDownAndLettingGoOfAnUnpressedOneHoldsNothing) {
    Input::SetButton("Handbrake", false);
    EXPECT_FALSE(Input::GetButton("Handbrake"));
    EXPECT_TRUE(Input::Capture().held.empty()) << "a button let go of is not held";
    Input::SetButton("Handbrake", true);
    EXPECT_TRUE(Input::GetButtonDown("Handbrake"));
    Input::EndFrame();
    Input::SetButton("Handbrake", true);
    EXPECT_TRUE(Input::GetButton("Handbrake"));
    EXPECT_FALSE(Input::GetButtonDown("Handbrake")) << "held on, not pressed again";
    // Both calls fall in one frame: the release between them is enough to make a new press, with
    // no EndFrame needed.
    Input::SetButton("Handbrake", false);
    Input::SetButton("Handbrake", true);
    EXPECT_TRUE(Input::GetButtonDown("Handbrake")) << "let go and pressed again";
}

TEST_F(InputTest, RestoringASnapshotLetsGoOfButtonsItLacksAndCapturesAsItWas) {
    Input::SetButton("Pause", true);
    Input::Snapshot played = Input::Capture();
    // Changes both buttons after the capture, so the restore has to release one and press the
    // other.
    Input::SetButton("Nitro", true);
    Input::SetButton("Pause", false);

    Input::Restore(played);
    EXPECT_EQ(Input::Capture(), played);
    EXPECT_FALSE(Input::GetButton("Nitro")) << "a button the snapshot lacks is let go";
    EXPECT_TRUE(Input::GetButtonDown("Pause")) << "held in the snapshot, up before: it goes down";
}

TEST_F(InputTest, ButtonNamesAreReadAsWrittenWhetherFromTextOrAString) {
    const std::string name = "Nitro";
    Input::SetButton(name, true);
    EXPECT_TRUE(Input::GetButton("Nitro"));
    EXPECT_FALSE(Input::GetButton("Pause"));
}

// A recording keeps the drive under its axis names and the handbrake among the held buttons; a
// replay must give the car exactly the drive that was recorded, a zero's sign included.
TEST_F(InputTest, ARecordedFrameGivesBackTheDriveAndLookItWasTakenFrom) {
    struct Case {
        const char* name;
        DriveInput drive;
        LookInput look;
    };
    DriveInput reversing;
    reversing.SetPedal(-0.6f);
    reversing.steer = 0.35f;
    reversing.handbrake = true;
    DriveInput keysRight;
    keysRight.SetPedal(1);
    keysRight.steer = keysRight.steerKeys = 1;
    DriveInput negativeZero;
    negativeZero.SetPedal(-0.f);
    const Case cases[] = {
        {"at rest", {}, {}},
        {"reversing with the handbrake", reversing, {0.1f * 17, -0.3f}},
        {"keys right at full throttle", keysRight, {}},
        {"a pedal of -0", negativeZero, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::Reset();
        Input::drive() = c.drive;
        Input::look() = c.look;
        Input::SetButton("Nitro", true);
        const Input::Snapshot snapshot = Input::Capture();
        // Throttle and brake share one signed axis, their difference. An equality check takes -0
        // for 0, so the sign is compared on its own with signbit.
        EXPECT_EQ(snapshot.axes.at("Vertical"), c.drive.throttle - c.drive.brake);
        EXPECT_EQ(std::signbit(snapshot.axes.at("Vertical")), std::signbit(c.drive.pedal()));
        EXPECT_EQ(snapshot.axes.at("Horizontal"), c.drive.steer);
        EXPECT_EQ(snapshot.axes.at("Steer Keys"), c.drive.steerKeys);
        EXPECT_EQ(snapshot.axes.at("Mouse X"), c.look.x);
        EXPECT_EQ(snapshot.held.count("Handbrake"), c.drive.handbrake ? 1u : 0u);

        // Clears the drive, the look and Nitro, so what is read below can only have come from the
        // snapshot.
        Input::Reset();
        Input::Restore(snapshot);
        EXPECT_EQ(Input::drive(), c.drive);
        EXPECT_EQ(std::signbit(Input::drive().pedal()), std::signbit(c.drive.pedal()));
        EXPECT_EQ(Input::look(), c.look);
        EXPECT_TRUE(Input::GetButton("Nitro"));
        EXPECT_EQ(Input::Capture(), snapshot);
    }
}

// Recordings made before a name was kept lack it: what is missing reads as let go.
TEST_F(InputTest, AFrameWithoutTheDriveLetsGoOfIt) {
    Input::drive().SetPedal(1);
    Input::drive().steer = -1;
    Input::drive().handbrake = true;
    Input::look().x = 3;
    Input::Snapshot old;
    // Vertical is the one axis given and no button is held. The pedal therefore goes from 1 to
    // 0.5, while the steering, handbrake and look set above fall back to their defaults.
    old.axes = {{"Vertical", 0.5f}};
    Input::Restore(old);
    DriveInput expected;
    expected.SetPedal(0.5f);
    EXPECT_EQ(Input::drive(), expected);
    EXPECT_EQ(Input::look(), LookInput{});
}

} // namespace
} // namespace kerbside
