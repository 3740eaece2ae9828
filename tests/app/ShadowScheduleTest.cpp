/*
 * Checks when the sun's shadow map has to be drawn again and when the last one still serves. A
 * test asks Due about the frame it wants and reports a drawing with Drawn, which becomes what
 * later questions are compared with. Due also counts the frames since the last drawing, so asking
 * twice with the same arguments can give two answers, and it should be asked once per frame.
 */
#include "render/ShadowSchedule.hpp"
#include "render/WorldRenderer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace kerbside {
namespace {

// Together these make a texel 2 × 55 / 1024, about 0.107 m wide; the steps in the tests are chosen
// against that size.
constexpr int kMap = 1024;
constexpr float kRadius = 55;

ShadowFrame FrameAt(Vector3 focus, float radius = kRadius, int map = kMap) {
    return ShadowFrame::Fit(WorldRenderer::TowardsSun(), focus, radius, map);
}

// Frames in which the map is drawn, out of `frames`, with the focus and casters each frame gives.
template <class Focus, class Casters>
int DrawnFrames(ShadowSchedule& schedule, int frames, int every, Focus focus, Casters casters) {
    int drawn = 0;
    for (int i = 0; i < frames; ++i) {
        ShadowFrame wanted = FrameAt(focus(i));
        // Drawn is called only when Due says yes, as a renderer would. The number from casters
        // stands for their state: a different number means something that throws a shadow has
        // changed.
        if (schedule.Due(wanted, kMap, casters(i), every)) {
            schedule.Drawn(wanted, kMap, casters(i));
            ++drawn;
        }
    }
    return drawn;
}

TEST(ShadowScheduleTest, AStillWorldDrawsItsMapOnceAndAMovingOneAtTheRateAllowed) {
    const Vector3 parked{100, 0, 40};
    auto still = [&](int) { return parked; };
    // A quarter of a metre is more than two texels, so the wanted frame differs each time and only
    // the rate limit can hold a drawing back.
    auto driving = [&](int i) { return parked + Vector3{0, 0, 0.25f * static_cast<float>(i)}; };
    auto sameCasters = [](int) { return std::uint64_t{7}; };
    auto movingCasters = [](int i) { return std::uint64_t(100 + i); };
    struct Case {
        const char* what;
        int every, expected;
        std::function<Vector3(int)> focus;
        std::function<std::uint64_t(int)> casters;
    };
    // Over 60 frames a changing world is drawn 60 / every times: 30 for every second frame, 20 for
    // every third. A still one is drawn just in the first frame, when there is no map yet,
    // whatever the rate.
    const Case cases[] = {
        {"the car parked, nothing moving", 2, 1, still, sameCasters},
        {"the car parked, nothing moving, every frame allowed", 1, 1, still, sameCasters},
        {"the car driving, every other frame", 2, 30, driving, sameCasters},
        {"the car driving, every frame", 1, 60, driving, sameCasters},
        {"the car parked, traffic passing", 2, 30, still, movingCasters},
        {"the car parked, traffic passing, every third frame", 3, 20, still, movingCasters},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh schedule for each case, or the map of the case before could spare the first
        // drawing.
        ShadowSchedule schedule;
        EXPECT_EQ(DrawnFrames(schedule, 60, c.every, c.focus, c.casters), c.expected);
    }
}

TEST(ShadowScheduleTest, AReusedMapIsShadedWithTheFrameItWasDrawnIn) {
    ShadowSchedule schedule;
    ShadowFrame first = FrameAt({0, 0, 0});
    ASSERT_TRUE(schedule.Due(first, kMap, 1, 2));
    schedule.Drawn(first, kMap, 1);
    ShadowFrame moved = FrameAt({0, 0, 0.3f});
    ASSERT_FALSE(schedule.Due(moved, kMap, 1, 2)) << "out of date, but drawn a frame ago";
    // Shading must look up the old map with the old frame; using the wanted one would shift every
    // shadow by the distance moved.
    EXPECT_EQ(schedule.drawn().centre(), first.centre());
    // The second question after the drawing, with the same arguments: the two-frame wait is over.
    EXPECT_TRUE(schedule.Due(moved, kMap, 1, 2));
}

TEST(ShadowScheduleTest, ANewMapSizeOrRadiusOrALostMapIsDrawnAtOnce) {
    ShadowSchedule schedule;
    ShadowFrame frame = FrameAt({0, 0, 0});
    schedule.Drawn(frame, kMap, 1);
    // A rate of one in four would hold back ordinary changes, so the answers of yes below show
    // that a new size or radius does not wait its turn.
    EXPECT_FALSE(schedule.Due(frame, kMap, 1, 4));
    EXPECT_TRUE(schedule.Due(FrameAt({0, 0, 0}, kRadius, 512), 512, 1, 4))
        << "the automatic mode halved the map";
    EXPECT_TRUE(schedule.Due(FrameAt({0, 0, 0}, kRadius * 0.8f), kMap, 1, 4)) << "and narrowed it";
    // The frame asked about next is the very one recorded above, so only forgetting it can make it
    // due.
    schedule.Forget();
    EXPECT_TRUE(schedule.Due(frame, kMap, 1, 4)) << "the city was rebuilt";
}

TEST(ShadowScheduleTest, SlidingLessThanHalfATexelAcrossTheSunKeepsTheMap) {
    ShadowSchedule schedule;
    const float texel = 2 * kRadius / kMap;
    ShadowFrame frame = FrameAt({0, 0, 0});
    schedule.Drawn(frame, kMap, 1);
    // The frame's centre snaps to whole texels: a small drift of the car leaves it where it is.
    EXPECT_FALSE(schedule.Due(FrameAt({texel * 0.2f, 0, 0}), kMap, 1, 1));
    // Three texels, about 0.32 m, move the snapped centre. The rate of 1 keeps the wait between
    // drawings out of both answers.
    EXPECT_TRUE(schedule.Due(FrameAt({texel * 3, 0, 0}), kMap, 1, 1));
}

} // namespace
} // namespace kerbside
