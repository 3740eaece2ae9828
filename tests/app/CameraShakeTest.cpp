/*
 * Checks the jolt a crash gives the view: Kick starts it, Advance lets it fade and Apply returns
 * the shaken pose without touching the one passed in. A jolt has to be visible, stay small, end
 * exactly at nothing and give way only to a stronger one.
 */
#include "effects/CameraShake.hpp"

#include <gtest/gtest.h>

namespace kerbside {
namespace {

ViewPose StreetView() {
    ViewPose view;
    view.position = {12, 3, -40};
    view.rotation = Quaternion::Euler(10, 35, 0);
    return view;
}

// Adds the shift of the eye to the movement of the tip of its up direction, so tilting counts as
// well. A turn about that direction alone does not show.
float MovedBy(const ViewPose& a, const ViewPose& b) {
    return (a.position - b.position).magnitude() +
           (a.rotation * Vector3::up() - b.rotation * Vector3::up()).magnitude();
}

TEST(CameraShakeTest, AHardCrashJoltsTheViewAndTheJoltDiesAwayWithinItsTime) {
    CameraShake shake;
    const ViewPose view = StreetView();
    shake.Kick(1);
    float largest = 0;
    // Keeps the largest movement, since a single frame may catch the shake near its middle
    // position.
    for (float t = 0; t < CameraShake::kDuration * 0.5f; t += 1.f / 60) {
        shake.Advance(1.f / 60);
        largest = std::max(largest, MovedBy(shake.Apply(view), view));
    }
    EXPECT_GT(largest, 0.05f) << "a crash must be seen";
    EXPECT_LE(largest, 2 * CameraShake::kMaxOffset + 0.1f)
        << "the eye is thrown a little, not across the street";

    float before = shake.amplitude();
    shake.Advance(CameraShake::kDuration * 0.25f);
    EXPECT_LT(shake.amplitude(), before) << "it only ever weakens";
    // Half the time went in the loop and a quarter just above; this last quarter has a little
    // over, so that rounding cannot leave a trace of the jolt.
    shake.Advance(CameraShake::kDuration * 0.25f + 1e-3f);
    EXPECT_EQ(shake.amplitude(), 0);
    const ViewPose after = shake.Apply(view);
    EXPECT_EQ(after.position, view.position) << "nothing is left of it";
    EXPECT_EQ(after.rotation * Vector3::forward(), view.rotation * Vector3::forward());
}

TEST(CameraShakeTest, AHarderCrashTakesOverAndAWeakerOneDoesNotCutAJoltShort) {
    CameraShake shake;
    shake.Kick(0.4f);
    shake.Advance(0.05f);
    const float afterWeak = shake.amplitude();
    shake.Kick(1);
    EXPECT_GT(shake.amplitude(), afterWeak);
    shake.Advance(0.05f);
    const float afterStrong = shake.amplitude();
    shake.Kick(0.1f);
    // Compared exactly, as no time passes between the two readings: the weaker kick must change
    // nothing.
    EXPECT_EQ(shake.amplitude(), afterStrong) << "a bump during a crash's jolt leaves it as it is";
}

} // namespace
} // namespace kerbside
