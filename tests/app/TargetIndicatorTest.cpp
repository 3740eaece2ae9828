#include "hud/TargetIndicator.hpp"

#include "core/Mathf.hpp"
#include "render/WorldRenderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kerbside {
namespace {

constexpr float kWidth = 1280, kHeight = 720;

// A chase camera 6 m behind and 2.5 m above a car at the origin that faces +z, looking a little down.
Matrix4 ChaseCamera() {
    ViewPose pose;
    pose.position = {0, 2.5f, -6};
    pose.rotation = Quaternion::Euler(10, 0, 0);
    return WorldRenderer::ViewProjection(pose, static_cast<int>(kWidth), static_cast<int>(kHeight));
}

float Degrees(float radians) {
    return radians * Mathf::Rad2Deg;
}

struct OffScreenCase {
    const char* what;
    Vector3 target;
    // Which edge the arrow keeps to and where it points (degrees clockwise from up).
    float expectedX, expectedY, expectedAngle, angleTolerance;
};

TEST(TargetIndicatorTest, ATargetOffTheWindowGetsAnArrowAtTheEdgeTowardsIt) {
    const ScreenRect screen{0, 0, kWidth, kHeight};
    const float m = TargetIndicator::kEdgeMargin;
    const OffScreenCase cases[] = {
        {"behind the car, on the road", {0, 1, -30}, kWidth / 2, kHeight - m, 180, 1},
        // Right and down: between 90 and 180 degrees.
        {"behind and to the right", {25, 1, -30}, kWidth - m, -1, 135, 45},
        {"far to the right ahead", {80, 1, 10}, kWidth - m, -1, 90, 30},
        {"far to the left ahead", {-80, 1, 10}, m, -1, -90, 30},
    };
    for (const OffScreenCase& c : cases) {
        SCOPED_TRACE(c.what);
        TargetIndicator::Placement at = TargetIndicator::Place(ChaseCamera(), c.target, screen, {});
        ASSERT_TRUE(at.shown);
        if (c.expectedX >= 0) {
            EXPECT_NEAR(at.x, c.expectedX, 1);
        }
        if (c.expectedY >= 0) {
            EXPECT_NEAR(at.y, c.expectedY, 1);
        }
        EXPECT_NEAR(Degrees(at.angle), c.expectedAngle, c.angleTolerance);
        // On the window's border strip, never inside the picture's middle.
        bool onEdge = std::fabs(at.x - m) < 1 || std::fabs(at.x - (kWidth - m)) < 1 ||
                      std::fabs(at.y - m) < 1 || std::fabs(at.y - (kHeight - m)) < 1;
        EXPECT_TRUE(onEdge) << at.x << ", " << at.y;
    }
}

TEST(TargetIndicatorTest, TheArrowAtTheEdgeStaysOutOfTheWidgetsThere) {
    const ScreenRect screen{0, 0, kWidth, kHeight};
    // A speedometer at the bottom middle, where a target straight behind would put the arrow.
    const ScreenRect speedometer{540, 600, 200, 120};
    TargetIndicator::Placement at = TargetIndicator::Place(ChaseCamera(), {0, 1, -30}, screen, {speedometer});
    ASSERT_TRUE(at.shown);
    EXPECT_FALSE(speedometer.Contains(at.x, at.y));
    EXPECT_NEAR(at.x, kWidth / 2, 1);
    EXPECT_LT(at.y, speedometer.y) << "just above it";
    EXPECT_GT(at.y, kHeight / 2);
    EXPECT_NEAR(Degrees(at.angle), 180, 1) << "still pointing down";
}

// How far a point is from a rectangle (0 inside it).
float DistanceTo(const ScreenRect& r, float x, float y) {
    float dx = std::max({r.x - x, 0.f, x - r.right()}), dy = std::max({r.y - y, 0.f, y - r.bottom()});
    return std::hypot(dx, dy);
}

TEST(TargetIndicatorTest, TheArrowsDiscKeepsClearOfTwoButtonsWithANarrowGap) {
    const ScreenRect screen{0, 0, kWidth, kHeight};
    // Two buttons stacked at the right edge with a gap narrower than the disc, where a target far
    // to the right puts the arrow.
    float w = 0;
    const Vector3 right{80, 1, 10};
    Vector3 clip = ChaseCamera().MultiplyPoint(right, w);
    TargetIndicator::Placement bare = TargetIndicator::Place(ChaseCamera(), right, screen, {});
    ASSERT_TRUE(bare.shown && w > 0 && clip.x / w > 1);
    const ScreenRect upper{1100, bare.y - 80, 160, 74}, lower{1100, bare.y + 6, 160, 60};
    const float radius = 23;
    TargetIndicator::Placement at =
        TargetIndicator::Place(ChaseCamera(), right, screen, {upper, lower}, radius);
    ASSERT_TRUE(at.shown);
    EXPECT_GE(DistanceTo(upper, at.x, at.y), radius);
    EXPECT_GE(DistanceTo(lower, at.x, at.y), radius);
    EXPECT_NEAR(Degrees(at.angle), Degrees(bare.angle), 0.01f) << "still pointing the same way";
}

TEST(TargetIndicatorTest, AVisibleTargetNeedsNoArrowUnlessAWidgetHidesIt) {
    const ScreenRect screen{0, 0, kWidth, kHeight};
    const Vector3 ahead{6, 0.5f, 25};
    TargetIndicator::Placement free = TargetIndicator::Place(ChaseCamera(), ahead, screen, {});
    EXPECT_FALSE(free.shown);

    // Find where it is drawn, then cover that spot with a widget.
    float w = 0;
    Vector3 clip = ChaseCamera().MultiplyPoint(ahead, w);
    float x = (clip.x / w + 1) * 0.5f * kWidth, y = (1 - clip.y / w) * 0.5f * kHeight;
    ASSERT_GT(x, kWidth / 2) << "the target is right of the middle";
    const ScreenRect cover{x - 60, y - 60, 200, 120};
    TargetIndicator::Placement hidden = TargetIndicator::Place(ChaseCamera(), ahead, screen, {cover});
    ASSERT_TRUE(hidden.shown);
    EXPECT_FALSE(cover.Contains(hidden.x, hidden.y)) << "the arrow stays outside the widget";
    EXPECT_LT(std::hypot(hidden.x - kWidth / 2, hidden.y - kHeight / 2),
              std::hypot(x - kWidth / 2, y - kHeight / 2))
        << "on the side towards the middle";
    EXPECT_NEAR(Degrees(hidden.angle), Degrees(std::atan2(x - kWidth / 2, -(y - kHeight / 2))), 0.5f)
        << "pointing from the middle towards the target";
}

} // namespace
} // namespace kerbside
