/*
 * Places a target and a camera in a simulated world, lets three follow components run, and checks
 * where the camera ends up. The usual path is AddTarget, AddCamera, AddComponent, setting Target,
 * then advancing the world by seconds, frames or fixed steps and comparing the transform with a
 * place worked out separately, often by Behind. Look input is shared global state, so a test that
 * pushes an axis releases it before it checks the final pose. The last tests cover looking a
 * target up by name and the default settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "car/CabinCamera.hpp"
#include "car/ChaseCamera.hpp"
#include "car/OrbitChaseCamera.hpp"
#include "car/VectorSlerp.hpp"
#include "car/VehicleWorld.hpp"
#include "core/Input.hpp"
#include "core/Mathf.hpp"

namespace kerbside {
namespace {

using test::VehicleTest;
using test::VehicleWorld;

// Heading 0 faces +Z and 90 faces +X, so forward is (sin, 0, cos). The height is left as it was:
// (-30, 1, 60) at heading 90 and distance 4 gives (-34, 1, 60).
Vector3 Behind(Vector3 target, float headingDegrees, float distance) {
    float r = headingDegrees * Mathf::Deg2Rad;
    return target - Vector3{std::sin(r), 0, std::cos(r)} * distance;
}

// Zero when the camera looks straight at the target. Only the forward axes are compared, so a
// rolled camera would not show up here.
float FacingError(const Transform& camera, Vector3 target) {
    return Vector3::Angle(camera.forward(), target - camera.position());
}

class CameraFollowTest : public VehicleTest {
  protected:
    // The heading turns the target about the vertical axis only, so it stays level and its forward
    // vector matches the one Behind computes.
    SceneObject& AddTarget(Vector3 at, float heading) {
        SceneObject& target = world.engine.CreateObject("Target");
        target.transform().SetPosition(at);
        target.transform().SetEulerAngles({0, heading, 0});
        return target;
    }
    // The rotation is left untouched; the find-by-name test relies on it being identity until a
    // target turns up.
    SceneObject& AddCamera(Vector3 at) {
        SceneObject& camera = world.engine.CreateObject("Camera");
        camera.transform().SetPosition(at);
        return camera;
    }

    VehicleWorld world;
};

// ---------------------------------------------------------------- the orbit camera

TEST_F(CameraFollowTest, OrbitCameraSettlesSevenMetresBehindAtTheTargetsHeight) {
    SceneObject& target = AddTarget({10, 0.5f, 20}, 30);
    auto& orbit = AddCamera({-20, 6, -5}).AddComponent<OrbitChaseCamera>();
    orbit.Target = target;
    // The camera starts far off and out of line, so it gets ten simulated seconds for the damped
    // motion to die away before the tight tolerances apply.
    world.Run(10);
    Transform& camera = orbit.transform();
    // 7 × sin 30° = 3.5 and 7 × cos 30° = 6.06, so the camera should rest near (6.5, 0.5, 13.94).
    Vector3 expected = Behind({10, 0.5f, 20}, 30, 7);
    EXPECT_LT(Vector3::Distance(camera.position(), expected), 0.01f)
        << camera.position().x << ", " << camera.position().z;
    EXPECT_NEAR(camera.position().y, 0.5f, 0.01f);
    EXPECT_LT(FacingError(camera, target.transform().position()), 0.1f);
    EXPECT_FLOAT_EQ(orbit.heightFromTarget(), 0);
}

struct LookUpCase {
    const char* name;
    // Held for the given seconds and then released; negative values raise the camera.
    float mouseY;
    double seconds;
    float expectedHeight; // above the target, once settled
};

class OrbitHeightTest : public CameraFollowTest, public testing::WithParamInterface<LookUpCase> {};

TEST_P(OrbitHeightTest, TheVerticalLookAxisRaisesItAtMostTwoMetresAndNeverBelowTheTarget) {
    const LookUpCase& c = GetParam();
    SceneObject& target = AddTarget({0, 1, 0}, 0);
    // Starting at the resting place leaves the height as the only thing the look axis has to
    // change.
    auto& orbit = AddCamera(Behind({0, 1, 0}, 0, 7)).AddComponent<OrbitChaseCamera>();
    orbit.Target = target;
    world.Run(1);
    Input::look().y = c.mouseY;
    float lowest = orbit.transform().position().y;
    // Stepping frame by frame lets a dip between start and end be caught, which one long Run would
    // hide. Rounding keeps a division that lands just under a whole number from losing a frame.
    for (long i = 0; i < std::lround(c.seconds / VehicleWorld::kFrame); ++i) {
        world.Frame();
        lowest = std::min(lowest, orbit.transform().position().y);
    }
    Input::look().y = 0;
    // With the axis released the height offset must hold, while the camera itself gets time to
    // catch up with it.
    world.Run(10);
    EXPECT_NEAR(orbit.heightFromTarget(), c.expectedHeight, 1e-3f);
    // The target stands at height 1, so the raised limit of 2 means a camera at 3.
    EXPECT_NEAR(orbit.transform().position().y, 1 + c.expectedHeight, 0.01f);
    EXPECT_GE(lowest, 1 - 1e-3f) << "the camera went below the target";
    // Raised or not, it stays seven metres behind on the ground plane.
    Vector3 flat = orbit.transform().position() - target.transform().position();
    flat.y = 0;
    EXPECT_NEAR(flat.magnitude(), 7, 0.01f);
}

// A full push adds 1 × 5 × 0.02 = 0.1 a step, so the limit of 2 is reached after about 20 steps
// and the rest of the five seconds tests the clamp.
INSTANTIATE_TEST_SUITE_P(Cases, OrbitHeightTest,
                         testing::Values(LookUpCase{"HeldDownRaisesToTheLimit", -1, 5, 2},
                                         // 0.05 × sensitivity 5 × 0.02 s = 0.005 a step, for 100 steps.
                                         LookUpCase{"ABriefPushRaisesPartWay", -0.05f, 2, 0.5f},
                                         LookUpCase{"UpwardCannotGoBelowTheTarget", 1, 5, 0}),
                         [](const testing::TestParamInfo<LookUpCase>& testCase) {
                             // GoogleTest makes this part of the test's name, so case names must
                             // be unique and use only letters, digits and underscores.
                             return testCase.param.name;
                         });

TEST_F(CameraFollowTest, OrbitCameraAddsUpTheHorizontalLookWhileItHasNoTarget) {
    Vector3 start{3, 4, 5};
    auto& orbit = AddCamera(start).AddComponent<OrbitChaseCamera>();
    Input::look().x = 1;
    // Counted in fixed steps rather than seconds so that the sum is exact.
    world.Steps(50); // 50 × 1 × 5 × 0.02 = 5 degrees
    Input::look().x = 0;
    EXPECT_NEAR(orbit.yawOffset(), 5, 1e-3f);
    EXPECT_EQ(orbit.transform().position(), start) << "no target: the camera stays put";

    // The target appears only after the look input has ended, so the stored 5 degrees must be
    // added to its heading: 40 + 5 = 45, which puts the camera near (-4.95, 0, -4.95).
    SceneObject& target = AddTarget({0, 0, 0}, 40);
    orbit.Target = target;
    world.Run(12);
    EXPECT_LT(Vector3::Distance(orbit.transform().position(), Behind({0, 0, 0}, 45, 7)), 0.02f);
}

// ---------------------------------------------------------------- the chase camera

struct ChaseCase {
    const char* name;
    ChaseCamera::LerpType lerpType;
    float followSpeed;
};

class ChaseFollowTest : public CameraFollowTest, public testing::WithParamInterface<ChaseCase> {};

TEST_P(ChaseFollowTest, FollowsTheWayItsLerpTypeSays) {
    const ChaseCase& c = GetParam();
    const Vector3 targetAt{100, 0, 200};
    SceneObject& target = AddTarget(targetAt, 0);
    // Straight behind the target at its height and heading, so that only the follow rule moves
    // it: the wanted place is 4 m behind the target on the ground.
    const Vector3 start{100, 2, 100};
    SceneObject& cameraObject = AddCamera(start);
    auto& chase = cameraObject.AddComponent<ChaseCamera>();
    chase.Target = target;
    chase._lerptype = c.lerpType;
    chase.FollowSpeed = c.followSpeed;
    // A single step shows one interpolation from the start; further steps would compound and blur
    // the difference between the rules.
    world.Steps(1);
    // Repeats the fraction the camera is expected to cover in one step. With a follow speed of 5
    // and a frame time of 0.02 it is 0.1.
    const float t = Mathf::Clamp01(c.followSpeed * Time::smoothDeltaTime());
    // These bounds protect the test itself: a fraction near 0 would make every rule look like
    // staying put, and a large one would bring the camera close to the same end point under both.
    ASSERT_GT(t, 0.01f);
    ASSERT_LT(t, 0.5f);
    // This is (100, 0, 196). The linear path keeps x at 100, while the spherical one turns about
    // the world origin and leaves that line, which is why the target stands well away from the
    // origin.
    const Vector3 wanted = targetAt - Vector3{0, 0, 4};
    const Vector3 linear = Vector3::Lerp(start, wanted, t);
    const Vector3 spherical = VectorSlerp::Slerp(start, wanted, t);
    ASSERT_GT(Vector3::Distance({linear.x, 0, linear.z}, {spherical.x, 0, spherical.z}), 0.05f)
        << "the two rules must be told apart here";
    Vector3 after = chase.transform().position();
    EXPECT_NEAR(after.y, 2, 1e-3f) << "the height is the target's plus HeightFromTarget";
    // Stays at the start when neither branch below matches, which is what the unknown type must do
    // on the ground plane.
    Vector3 expected = start;
    if (c.lerpType == ChaseCamera::LerpType::Linear)
        expected = linear;
    else if (c.lerpType == ChaseCamera::LerpType::spherical)
        expected = spherical;
    EXPECT_LT(Vector3::Distance({after.x, 0, after.z}, {expected.x, 0, expected.z}), 1e-3f)
        << after.x << ", " << after.z;
}

// The cast gives a value equal to neither enumerator. The follow speed is the same in all three
// cases, so only the rule differs.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChaseFollowTest,
    testing::Values(ChaseCase{"LinearPartWay", ChaseCamera::LerpType::Linear, 5},
                    ChaseCase{"SphericalPartWay", ChaseCamera::LerpType::spherical, 5},
                    ChaseCase{"UnknownTypeStaysPut", static_cast<ChaseCamera::LerpType>(7), 5}),
    [](const testing::TestParamInfo<ChaseCase>& testCase) { return testCase.param.name; });

TEST_F(CameraFollowTest, LinearChaseWithAFullFollowStepJumpsStraightToTheWantedPlace) {
    // The second pass adds a new pair beside the first; each camera has its own Target, so the
    // pairs do not mix.
    for (auto lerpType : {ChaseCamera::LerpType::Linear, ChaseCamera::LerpType::spherical}) {
        SCOPED_TRACE(static_cast<int>(lerpType));
        SceneObject& target = AddTarget({-30, 1, 60}, 90);
        SceneObject& cameraObject = AddCamera({200, 3, -400});
        // Already turned to the target's heading, so the damped rotation has nothing to catch up
        // with and cannot shift the wanted place.
        cameraObject.transform().SetEulerAngles({0, 90, 0});
        auto& chase = cameraObject.AddComponent<ChaseCamera>();
        chase.Target = target;
        chase._lerptype = lerpType;
        chase.FollowSpeed = 1000; // × any frame time ≥ 1
        world.Run(0.1);
        Vector3 expected = Behind({-30, 1, 60}, 90, 4);
        EXPECT_LT(Vector3::Distance({chase.transform().position().x, 0, chase.transform().position().z},
                                    {expected.x, 0, expected.z}),
                  1e-3f);
        // The target's height 1 plus 2 equals the starting height, so height damping plays no part
        // in the result.
        EXPECT_NEAR(chase.transform().position().y, 3, 1e-3f) << "height follows at its own rate";
        EXPECT_LT(FacingError(chase.transform(), target.transform().position()), 0.1f);
    }
}

TEST_F(CameraFollowTest, ChaseCameraSwingsRoundBehindATurnedTarget) {
    SceneObject& target = AddTarget({0, 0, 0}, 0);
    // Begins at rest behind heading 0, so the later movement comes from the target's turn alone.
    auto& chase = AddCamera(Behind({0, 0, 0}, 0, 4) + Vector3{0, 2, 0}).AddComponent<ChaseCamera>();
    chase.Target = target;
    world.Run(1);
    target.transform().SetEulerAngles({0, 120, 0});
    world.Run(20);
    // The target stands at the origin, so the camera's position is also its offset from the
    // target.
    Vector3 offset = chase.transform().position();
    EXPECT_NEAR(offset.y, 2, 1e-3f);
    offset.y = 0;
    EXPECT_LT(Vector3::Angle(offset, -target.transform().forward()), 0.5f) << "behind the new heading";
    // On the sphere the wanted place lies at the target's height, so the camera, held at its own
    // height, settles a little further out than the distance.
    EXPECT_NEAR(offset.magnitude(), 4, 0.15f);
}

// ---------------------------------------------------------------- the inside camera

struct YawCase {
    float mouseX;
    int frames;
    float expectedYaw;
};

TEST_F(CameraFollowTest, InsideCameraYawIsClampedToSixtyDegreesEitherWay) {
    // The axis value is added once a frame without time scaling: 0.5 × 60 = 30 and -0.25 × 40 =
    // -10 stay inside the limit, while 3 × 120 = 360 and -5 × 300 = -1500 are cut to 60 and -60.
    const YawCase cases[] = {{3, 120, 60}, {-5, 300, -60}, {0.5f, 60, 30}, {-0.25f, 40, -10}};
    for (const YawCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "Mouse X " << c.mouseX << " for " << c.frames << " frames");
        SceneObject& car = AddTarget({0, 0, 0}, 0);
        // A child of the car, so its local angles are measured from the car's own heading.
        SceneObject& eye = world.engine.CreateObject("Eye", &car.transform());
        auto& inside = eye.AddComponent<CabinCamera>();
        inside.Target = car;
        Input::look().x = c.mouseX;
        for (int i = 0; i < c.frames; ++i)
            world.Frame();
        Input::look().x = 0;
        world.Frame();
        EXPECT_FLOAT_EQ(inside.yaw(), c.expectedYaw);
        // Euler angles may be reported as 0 to 360; DeltaAngle turns 300 back into -60 before the
        // comparison.
        EXPECT_NEAR(Mathf::DeltaAngle(0, eye.transform().localEulerAngles().y), c.expectedYaw, 1e-3f);
        Object::Destroy(car);
        // Lets the removal finish before the next case builds its own car.
        world.Frame();
    }
}

TEST_F(CameraFollowTest, InsideCameraRollSettlesOnTheCarsRotationWhateverTheVerticalAxis) {
    SceneObject& car = AddTarget({0, 0, 0}, 90);
    SceneObject& eye = world.engine.CreateObject("Eye", &car.transform());
    auto& inside = eye.AddComponent<CabinCamera>();
    inside.Target = car;
    // A quaternion component, not an angle: about 0.707 for a heading of 90. The roll is compared
    // with that raw number, and the eye's local z angle then reads about 0.707 degrees.
    const float carY = car.transform().rotation().y; // sin 45°
    Input::look().y = 1;
    world.Run(1);
    // The tolerance is looser while the axis is held and tightens once it has been released for
    // half a second.
    EXPECT_NEAR(inside.roll(), carY, 0.03f) << "the vertical axis has next to no lasting effect";
    Input::look().y = 0;
    world.Run(0.5);
    EXPECT_NEAR(inside.roll(), carY, 1e-3f);
    EXPECT_NEAR(eye.transform().localEulerAngles().z, carY, 1e-2f);
}

// ---------------------------------------------------------------- finding the target by name

struct FindCase {
    // The two functions hide the concrete camera class, so one test body can serve all the
    // cameras.
    const char* name;
    std::function<Component&(SceneObject&)> add;
    std::function<Ref<SceneObject>(Component&)> target;
};

class FindByNameTest : public CameraFollowTest, public testing::WithParamInterface<FindCase> {};

TEST_P(FindByNameTest, WithoutAnObjectOfThatNameItWaitsAndKeepsLooking) {
    const FindCase& c = GetParam();
    SceneObject& cameraObject = AddCamera({5, 5, 5});
    Component& camera = c.add(cameraObject);
    world.Run(1);
    EXPECT_FALSE(c.target(camera));
    EXPECT_EQ(cameraObject.transform().position(), (Vector3{5, 5, 5}));
    EXPECT_EQ(cameraObject.transform().localRotation(), Quaternion::identity());

    SceneObject& hidden = AddTarget({0, 0, 0}, 90);
    hidden.name = "Taxi";
    // Switched off before the next frame runs, so no lookup can see it while active.
    hidden.SetActive(false);
    world.Run(0.2);
    EXPECT_FALSE(c.target(camera)) << "a hidden object is not found";

    SceneObject& taxi = AddTarget({0, 0, 0}, 90);
    taxi.name = "Taxi";
    world.Run(0.5);
    // Two objects now carry the name, and the lookup must pick the active one.
    EXPECT_EQ(c.target(camera).get(), &taxi);
    // Either change is enough, so the check suits a camera that only turns as well as one that
    // moves.
    EXPECT_TRUE(cameraObject.transform().position() != (Vector3{5, 5, 5}) ||
                cameraObject.transform().localRotation() != Quaternion::identity())
        << "once found, the camera follows";
}

// The downcast in the second function is valid only for a component made by the first one of the
// same case, so the two must stay paired.
template <class C> FindCase Case(const char* name) {
    return {name,
            [](SceneObject& o) -> Component& {
                C& c = o.AddComponent<C>();
                c.findbyname = true;
                c.Gameobjname = "Taxi";
                return c;
            },
            [](Component& c) { return static_cast<C&>(c).Target; }};
}

INSTANTIATE_TEST_SUITE_P(Cameras, FindByNameTest,
                         testing::Values(Case<OrbitChaseCamera>("Orbit"), Case<ChaseCamera>("Chase"),
                                         Case<CabinCamera>("Inside")),
                         [](const testing::TestParamInfo<FindCase>& testCase) {
                             return testCase.param.name;
                         });

// The components are built outside a world, so only their initial field values are seen.
TEST(CameraDefaults, AreTheDocumentedOnes) {
    OrbitChaseCamera orbit;
    EXPECT_EQ(orbit.DistanceFromTarget, 7);
    EXPECT_EQ(orbit.FollowSpeed, 50);
    EXPECT_EQ(orbit.Sensitivity, 5);
    EXPECT_EQ(orbit.RotationDamping, 2.5f);
    EXPECT_EQ(orbit.HeightDamping, 2.5f);
    EXPECT_EQ(orbit.ClampValue, 2);
    EXPECT_FALSE(orbit.findbyname);
    ChaseCamera chase;
    EXPECT_EQ(chase.FollowSpeed, 50);
    EXPECT_EQ(chase.DistanceFromTarget, 4);
    EXPECT_EQ(chase.HeightFromTarget, 2);
    EXPECT_EQ(chase.RotationDamping, 1.5f);
    EXPECT_EQ(chase.HeightDamping, 1.5f);
    EXPECT_EQ(chase._lerptype, ChaseCamera::LerpType::spherical);
    EXPECT_EQ(static_cast<int>(ChaseCamera::LerpType::Linear), 0);
    CabinCamera inside;
    EXPECT_EQ(inside.SmoothSpeed, 0.125f);
    EXPECT_EQ(inside.mouseXclamp, 60);
}

} // namespace
} // namespace kerbside
