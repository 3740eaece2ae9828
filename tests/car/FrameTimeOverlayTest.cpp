/*
 * Checks the frame-time readout first as a pure function from seconds to text, then as a component
 * in a running world. There, each simulated frame moves a smoothed frame time towards the real one
 * and draws the text in a box, which the tests read back from the shared GuiOverlay list. A zero
 * average is covered on both levels because the rate is its reciprocal.
 */
#include "car/FrameTimeOverlay.hpp"

#include <gtest/gtest.h>

#include "car/VehicleWorld.hpp"
#include "core/GuiOverlay.hpp"

namespace kerbside {
namespace {

using test::VehicleTest;
using test::VehicleWorld;

struct TextCase {
    float seconds;
    const char* text;
};

TEST(FrameTimeOverlayText, ShowsMillisecondsWithOneDecimalAndWholeFramesPerSecond) {
    const TextCase cases[] = {
        {1.f / 60, "16.7 ms (60 fps)"}, {1.f / 600, "1.7 ms (600 fps)"}, {0.02f, "20.0 ms (50 fps)"},
        {0.0625f, "62.5 ms (16 fps)"},  {0.1f, "100.0 ms (10 fps)"},     {0.8f, "800.0 ms (1 fps)"},
        {1.f / 30, "33.3 ms (30 fps)"}, {0.007f, "7.0 ms (143 fps)"},    {0.0166f, "16.6 ms (60 fps)"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(FrameTimeOverlay::OverlayText(c.seconds), c.text);
    }
}

TEST(FrameTimeOverlayText, BeforeAnyFrameTimeTheRateReadsZeroInsteadOfDividingByIt) {
    EXPECT_EQ(FrameTimeOverlay::OverlayText(0), "0.0 ms (0 fps)");
}

class FrameTimeOverlayTest : public VehicleTest {
  protected:
    void SetUp() override {
        VehicleTest::SetUp();
        manager = &world.engine.CreateObject("GameManager").AddComponent<FrameTimeOverlay>();
    }
    // Null until something has been drawn, so tests assert on it before the first dereference.
    const GuiOverlay::BoxEntry* Box() const {
        return GuiOverlay::boxes().empty() ? nullptr : &GuiOverlay::boxes().back();
    }

    VehicleWorld world;
    FrameTimeOverlay* manager = nullptr;
};

TEST_F(FrameTimeOverlayTest, AfterTheFirstFrameItShowsTenTimesTheTrueRateThenSettles) {
    const float frame = 1.f / 60;
    world.Frame(frame);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->x, 0);
    EXPECT_EQ(Box()->y, 0);
    EXPECT_EQ(Box()->width, 200);
    EXPECT_EQ(Box()->height, 32);
    // The average starts at zero and moves a tenth of the way: 0 + (1/60 - 0) / 10 = 1/600 s,
    // which reads as 1.7 ms and 600 fps.
    EXPECT_FLOAT_EQ(manager->smoothedFrameTime(), frame / 10);
    EXPECT_EQ(Box()->text, "1.7 ms (600 fps)");
    // Each frame closes a tenth of what is left.
    float expected = frame / 10;
    for (int i = 2; i <= 4; ++i) {
        world.Frame(frame);
        expected += (frame - expected) * 0.1f;
        EXPECT_FLOAT_EQ(manager->smoothedFrameTime(), expected) << "frame " << i;
    }
    world.Run(3);
    EXPECT_EQ(Box()->text, "16.7 ms (60 fps)");
}

TEST_F(FrameTimeOverlayTest, KeepsAveragingWhileTheGameIsPaused) {
    world.Run(3);
    Time::SetTimeScale(0);
    // A zero time scale stops scaled time, so only unscaled time can move the average here. After
    // 200 frames 0.9^200 of the gap is left, far below the tolerance.
    for (int i = 0; i < 200; ++i)
        world.Frame(0.05);
    EXPECT_NEAR(manager->smoothedFrameTime(), 0.05f, 1e-5f);
    EXPECT_EQ(Box()->text, "50.0 ms (20 fps)");
}

TEST_F(FrameTimeOverlayTest, AFirstFrameOfNoTimeDoesNotDivideByZero) {
    world.Frame(0);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->text, "0.0 ms (0 fps)");
    manager->OnGUI();
    EXPECT_EQ(Box()->text, "0.0 ms (0 fps)");
}

TEST(FrameTimeOverlayDefaults, TargetFrameRateIsThirty) {
    FrameTimeOverlay manager;
    EXPECT_EQ(manager.targetframerate, 30);
    EXPECT_EQ(manager.smoothedFrameTime(), 0);
}

} // namespace
} // namespace kerbside
