#include "core/Input.hpp"

#include <gtest/gtest.h>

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
    Input::SetButton("Handbrake", false);
    Input::SetButton("Handbrake", true);
    EXPECT_TRUE(Input::GetButtonDown("Handbrake")) << "let go and pressed again";
}

TEST_F(InputTest, RestoringASnapshotTakesAwayWhatItLacksAndCapturesAsItWas) {
    Input::SetAxis("Vertical", 1);
    Input::SetButton("Pause", true);
    Input::Snapshot played = Input::Capture();
    Input::SetAxis("Horizontal", -0.5f);
    Input::SetButton("Handbrake", true);
    Input::SetButton("Pause", false);

    Input::Restore(played);
    EXPECT_EQ(Input::Capture(), played);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f) << "an axis the snapshot lacks is gone";
    EXPECT_FALSE(Input::GetButton("Handbrake"));
    EXPECT_TRUE(Input::GetButtonDown("Pause")) << "held in the snapshot, up before: it goes down";

    Input::SetAxis("Horizontal", 0.25f);
    EXPECT_EQ(Input::Capture().axes.at("Horizontal"), 0.25f) << "fed again, it is back";
}

TEST_F(InputTest, NamesAreReadAsWrittenWhetherFromTextOrAString) {
    const std::string name = "Mouse X";
    Input::SetAxis(name, 3);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 3.f);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.f);
}

} // namespace
} // namespace kerbside
