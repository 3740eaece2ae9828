/*
 * Feeds AutoQuality made-up frame times and checks how it trades picture quality for speed. Slow
 * stretches of kJudgedFrames frames take away render scale first, then shadow detail, then draw
 * distance; fast ones give it back, up to the preset it began with. Frames at 60 a second are on
 * target and change nothing. The controller sees only clock readings passed to Tick, so no test
 * waits in real time.
 */
#include "render/AutoQuality.hpp"

#include <gtest/gtest.h>

namespace kerbside {
namespace {

// A clock the test winds on by hand: each frame takes as long as the test says.
class AutoQualityTest : public testing::Test {
  protected:
    // The clock moves before each Tick, so a reading marks the end of a frame. The first reading
    // has none before it, which is why tests ask for kJudgedFrames + 1 ticks to get kJudgedFrames
    // whole intervals.
    void Frames(int count, double frameSeconds) {
        for (int i = 0; i < count; ++i) {
            clock += frameSeconds;
            automatic.Tick(clock);
        }
    }
    // Has to stay above the controller, which is built from it: members are initialised in the
    // order they are declared.
    const RenderQuality medium = RenderQuality::Preset(RenderQuality::Level::Medium);
    AutoQuality automatic{medium};
    double clock = 100;
};

TEST_F(AutoQualityTest, SlowFramesLowerTheRenderScaleFirst) {
    Frames(AutoQuality::kJudgedFrames + 1, 1.0 / 30);
    EXPECT_LT(automatic.quality().renderScale, medium.renderScale);
    EXPECT_EQ(automatic.quality().shadowMapSize, medium.shadowMapSize) << "shadows go only after the scale";
    EXPECT_EQ(automatic.quality().drawDistance, medium.drawDistance);
}

// The edges are smoothed while the picture is drawn whole; a stretched picture goes without, until
// the whole picture is given back.
TEST_F(AutoQualityTest, EdgeSmoothingGoesWithTheFirstStepDownAndComesBackWithTheWholePicture) {
    const RenderQuality high = RenderQuality::Preset(RenderQuality::Level::High);
    ASSERT_TRUE(high.smoothEdges);
    AutoQuality fromHigh{high};
    // The fixture's Frames ticks the controller that began at medium, so this one needs its own
    // loop; both use the same clock.
    auto frames = [&](int count, double frameSeconds) {
        for (int i = 0; i < count; ++i)
            fromHigh.Tick(clock += frameSeconds);
    };
    frames(AutoQuality::kJudgedFrames + 1, 1.0 / 30);
    ASSERT_LT(fromHigh.quality().renderScale, high.renderScale);
    EXPECT_FALSE(fromHigh.quality().smoothEdges);
    frames(AutoQuality::kJudgedFrames * 200, 1.0 / 120);
    EXPECT_FLOAT_EQ(fromHigh.quality().renderScale, high.renderScale);
    EXPECT_TRUE(fromHigh.quality().smoothEdges);
}

TEST_F(AutoQualityTest, FramesStillSlowAtTheLowestScaleCostShadowsThenDistance) {
    // Forty stretches at 20 frames a second are enough to go through every step down to the draw
    // distance.
    Frames(AutoQuality::kJudgedFrames * 40, 1.0 / 20);
    const RenderQuality& q = automatic.quality();
    EXPECT_FLOAT_EQ(q.renderScale, AutoQuality::kLowestScale);
    EXPECT_LT(q.shadowMapSize, medium.shadowMapSize);
    EXPECT_GT(q.shadowMapSize, 0) << "the car keeps its shadow";
    EXPECT_GT(q.shadowEvery, medium.shadowEvery) << "which follows the car less often";
    EXPECT_LT(q.drawDistance, medium.drawDistance);
}

TEST_F(AutoQualityTest, TheShadowMapShrinksBeforeItFollowsTheCarLessOftenAndBothBeforeTheDistance) {
    RenderQuality previous = automatic.quality();
    bool sawRarerShadow = false;
    // Goes one stretch at a time and compares with the stretch before, so the order of the steps
    // is seen and not just where they end.
    for (int stretch = 0; stretch < 40; ++stretch) {
        Frames(AutoQuality::kJudgedFrames, 1.0 / 20);
        const RenderQuality& q = automatic.quality();
        // Looked at before the distance, so a stretch that changed both would still pass.
        if (q.shadowEvery != previous.shadowEvery) {
            EXPECT_FLOAT_EQ(q.renderScale, AutoQuality::kLowestScale)
                << "only once the scale is at its lowest";
            EXPECT_LT(q.shadowMapSize, medium.shadowMapSize) << "and the map is smaller";
            sawRarerShadow = true;
        }
        if (q.drawDistance != previous.drawDistance) {
            EXPECT_TRUE(sawRarerShadow) << "the distance goes last";
        }
        previous = q;
    }
    EXPECT_TRUE(sawRarerShadow);
}

TEST_F(AutoQualityTest, FastFramesGiveTheQualityBackUpToThePreset) {
    Frames(AutoQuality::kJudgedFrames * 40, 1.0 / 20);
    Frames(AutoQuality::kJudgedFrames * 200, 1.0 / 120);
    EXPECT_EQ(automatic.quality(), medium) << "all the way back, and never past the preset";
}

TEST_F(AutoQualityTest, FramesOnTargetChangeNothing) {
    Frames(AutoQuality::kJudgedFrames + 1, 1.0 / 30);
    RenderQuality lowered = automatic.quality();
    ASSERT_LT(lowered.renderScale, medium.renderScale);
    // The quality stays lowered: being on target is no reason to raise it, or it would swing
    // between too slow and fast enough.
    Frames(AutoQuality::kJudgedFrames * 50, 1.0 / 60);
    EXPECT_EQ(automatic.quality(), lowered);
}

// Only fast stretches in a row give quality back: one on target between them starts the count again.
TEST_F(AutoQualityTest, FastStretchesBrokenByOnesOnTargetRaiseNothing) {
    Frames(AutoQuality::kJudgedFrames + 1, 1.0 / 30);
    const RenderQuality lowered = automatic.quality();
    ASSERT_LT(lowered.renderScale, medium.renderScale);
    // Ten fast stretches in all, but never more than two in a row, so a count that was not started
    // again would raise the quality.
    for (int round = 0; round < 5; ++round) {
        Frames(AutoQuality::kJudgedFrames * 2, 1.0 / 120);
        Frames(AutoQuality::kJudgedFrames, 1.0 / 60);
    }
    EXPECT_EQ(automatic.quality(), lowered);
}

TEST_F(AutoQualityTest, AFewStallsOfASharedMachineAmongFastFramesChangeNothing) {
    // The pattern repeats every kJudgedFrames frames, so a full stretch holds four stalls wherever
    // it begins. Judging by the average would lower the quality here.
    for (int stretch = 0; stretch < 10; ++stretch) {
        Frames(AutoQuality::kJudgedFrames - 4, 1.0 / 90);
        Frames(4, 0.1); // the average of the stretch is well over a 60th of a second
    }
    EXPECT_EQ(automatic.quality(), medium);
}

TEST_F(AutoQualityTest, OneSlowFrameAmongFastOnesChangesNothing) {
    // The slow frame falls near the end of the first stretch, and the fast frames after it
    // complete that stretch so that it is judged.
    Frames(AutoQuality::kJudgedFrames - 2, 1.0 / 90);
    Frames(1, 0.05);
    Frames(AutoQuality::kJudgedFrames, 1.0 / 90);
    EXPECT_EQ(automatic.quality(), medium);
}

} // namespace
} // namespace kerbside
