/*
 * Checks how a rigid body moves and how its settings act on it: falling and resting, frozen axes,
 * drag, force modes, kinematic motion, centre of mass, sleep and hiding. Most tests drop or push a
 * box, run a known number of steps and compare its transform and velocity with values worked out
 * from the step length and gravity. Some changes must show at once, before another step, and those
 * are checked right after the call. The parameterised tests run one scenario over several
 * constraints or force modes.
 */
#include <cmath>
#include <functional>

#include "PhysicsScene.hpp"
#include "physics/RigidbodyImpl.hpp"

namespace kerbside::test {
namespace {

// Length of one physics step; the expected velocities below are built from it, so it must agree
// with the engine's fixed step.
constexpr float kStep = 0.02f;
constexpr float kGravity = 9.81f;

using RigidbodyTest = PhysicsScene;

TEST_F(RigidbodyTest, FallsAndComesToRestOnAStaticBox) {
    Ground(0);
    SceneObject& box = BoxBody("Box", {0, 5, 0});
    auto& body = *box.GetComponent<Rigidbody>();
    RunSeconds(0.5);
    // Half a second of falling gives about 9.81 * 0.5 = 4.9, so the limit of 3 leaves ample room.
    EXPECT_LT(body.velocity().y, -3.f) << "it falls";
    EXPECT_LT(box.transform().position().y, 5.f);
    RunSeconds(3);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f) << "it lies on the ground's top face";
    EXPECT_LT(body.velocity().magnitude(), 0.05f);
}

TEST_F(RigidbodyTest, CollidersOfChildrenShapeTheBodyAtTheirOffsets) {
    Ground(0);
    SceneObject& root = engine.CreateObject("Root");
    root.transform().SetPosition({0, 5, 0});
    // The centre of mass is given in the root's space and lies a little below the hull's centre at
    // 1, so the box has no reason to tip over.
    root.AddComponent<Rigidbody>().SetCenterOfMass({0, 0.8f, 0});
    SceneObject& hull = engine.CreateObject("Hull", &root.transform());
    hull.transform().SetLocalPosition({0, 1, 0});
    hull.AddComponent<BoxCollider>().size = {2, 1, 2};
    RunSeconds(4);
    // The child's box rests on the ground, so the root hangs a box-height-and-a-half lower.
    EXPECT_NEAR(root.transform().position().y, -0.5f, 0.03f);
    // The hull's box is 1 high and rests with its centre at 0.5; the root is 1 below that, at
    // -0.5.
    EXPECT_NEAR(hull.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(root.transform().eulerAngles().x, 0.f, 0.5f);
}

TEST_F(RigidbodyTest, FreezingAllHoldsTheBodyStillAndReleasingLetsItGoFromRest) {
    SceneObject& box = BoxBody("Box", {0, 50, 0});
    auto& body = *box.GetComponent<Rigidbody>();
    // A spin as well as the fall, so that the freeze has both velocities to clear.
    body.SetAngularVelocity({1, 2, 3});
    RunSeconds(0.5);
    ASSERT_LT(body.velocity().y, -4.f);

    body.SetConstraints(RigidbodyConstraints::FreezeAll);
    EXPECT_EQ(body.velocity(), Vector3::zero()) << "zeroed, not just masked";
    EXPECT_EQ(body.angularVelocity(), Vector3::zero());
    // The pose is taken right after the freeze and compared a second later, to catch slow drift
    // too.
    Vector3 held = box.transform().position();
    Quaternion heldRotation = box.transform().rotation();
    RunSeconds(1);
    EXPECT_NEAR(Vector3::Distance(box.transform().position(), held), 0.f, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(box.transform().rotation(), heldRotation), 0.f, 1e-3f);
    EXPECT_EQ(body.velocity(), Vector3::zero());

    body.SetConstraints(RigidbodyConstraints::None);
    // Releasing must not bring back the speed from before the freeze.
    EXPECT_EQ(body.velocity(), Vector3::zero());
    RunSteps(1);
    EXPECT_NEAR(body.velocity().y, -kGravity * kStep, 1e-3f) << "one step of falling from rest";
    RunSteps(9);
    // Ten steps from rest: -9.81 * 0.02 * 10 = -1.962. Any speed kept from the first fall of half
    // a second would show here.
    EXPECT_NEAR(body.velocity().y, -kGravity * kStep * 10, 1e-2f);
}

struct PartialFreeze {
    const char* name;
    RigidbodyConstraints constraints;
    // Gets the displacement since the start, and the velocity and spin at the end of the run.
    std::function<void(Vector3 moved, Vector3 velocity, Vector3 spin)> expect;
};

class PartialFreezeTest : public PhysicsScene, public ::testing::WithParamInterface<PartialFreeze> {};

TEST_P(PartialFreezeTest, FrozenAxesHoldAndFreeAxesMove) {
    SceneObject& box = BoxBody("Box", {0, 50, 0});
    auto& body = *box.GetComponent<Rigidbody>();
    body.SetConstraints(GetParam().constraints);
    // Set after the constraints, so a frozen axis has to hold against a velocity asked for later.
    // No y speed is given: movement along y comes from gravity.
    body.SetVelocity({3, 0, 2});
    body.SetAngularVelocity({0, 4, 0});
    Vector3 start = box.transform().position();
    RunSeconds(0.5);
    GetParam().expect(box.transform().position() - start, body.velocity(), body.angularVelocity());
}

INSTANTIATE_TEST_SUITE_P(Axes, PartialFreezeTest,
                         ::testing::Values(PartialFreeze{"PositionX", RigidbodyConstraints::FreezePositionX,
                                                         [](Vector3 moved, Vector3 v, Vector3) {
                                                             EXPECT_FLOAT_EQ(moved.x, 0);
                                                             EXPECT_FLOAT_EQ(v.x, 0);
                                                             // In 0.5 s a speed of 2 covers 1 unit along z, one
                                                             // of 3 covers 1.5 along x, and the fall is about 1.2
                                                             // units; the limits sit just inside these.
                                                             EXPECT_GT(moved.z, 0.9f);
                                                             EXPECT_LT(moved.y, -1.f);
                                                         }},
                                           PartialFreeze{"PositionY", RigidbodyConstraints::FreezePositionY,
                                                         [](Vector3 moved, Vector3 v, Vector3) {
                                                             EXPECT_FLOAT_EQ(moved.y, 0);
                                                             EXPECT_FLOAT_EQ(v.y, 0);
                                                             EXPECT_GT(moved.x, 1.4f);
                                                         }},
                                           PartialFreeze{"Rotation", RigidbodyConstraints::FreezeRotation,
                                                         [](Vector3 moved, Vector3, Vector3 spin) {
                                                             // The box was given a spin of 4 about y, which the
                                                             // constraint must reduce to exactly zero, while the
                                                             // fall goes on.
                                                             EXPECT_EQ(spin, Vector3::zero());
                                                             EXPECT_LT(moved.y, -1.f);
                                                         }}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(RigidbodyTest, MovingTheTransformByHandTeleportsTheBody) {
    Ground(0);
    SceneObject& box = BoxBody("Box", {0, 0.5f, 0});
    // The box has settled by now, so the move has to set a resting body falling again.
    RunSeconds(1);
    box.transform().SetPosition({10, 3, -4});
    RunSteps(1);
    Vector3 p = box.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-3f);
    EXPECT_NEAR(p.z, -4, 1e-3f);
    // One step of falling is about 9.81 * 0.02 * 0.02 = 0.004 units, well within the tolerance.
    EXPECT_NEAR(p.y, 3, 0.01f) << "one step of falling from the new place";
    RunSeconds(2);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f) << "and falls to the ground there";
    EXPECT_NEAR(box.transform().position().x, 10, 1e-2f);
}

TEST_F(RigidbodyTest, DragTakesItsShareOfTheVelocityEachStep) {
    // The last value takes more than the whole velocity in one step, which is the case the lower
    // bound is for.
    const float drags[] = {0, 5, 20, 500};
    for (float drag : drags) {
        SCOPED_TRACE(drag);
        SceneObject& box = BoxBody("Box" + std::to_string(drag), {drag, 50, 0});
        auto& body = *box.GetComponent<Rigidbody>();
        body.useGravity = false;
        body.drag = drag;
        body.SetVelocity({10, 0, 0});
        RunSteps(1);
        // From a speed of 10, drag 5 keeps 1 - 0.1 = 0.9 and leaves 9, and drag 20 keeps 0.6 and
        // leaves 6. Drag 500 would give 1 - 10 = -9 and throw the body backwards, so the share
        // stops at 0.
        float keep = std::max(0.f, 1 - drag * kStep);
        EXPECT_NEAR(body.velocity().x, 10 * keep, 1e-3f);
        Object::Destroy(box);
        engine.Frame(kFrame);
    }
}

struct Push {
    // Decides whether mass and step length enter the result.
    ForceMode mode;
    float amount;
    float expectedVelocity; // of a 2 kg body after one step
};

class ForceModeTest : public PhysicsScene, public ::testing::WithParamInterface<Push> {};

TEST_P(ForceModeTest, ChangesTheVelocityAsTheModeSays) {
    // A mass of 2, not 1, so that modes which divide by mass differ from those which do not.
    SceneObject& box = BoxBody("Box", {0, 10, 0}, Vector3::one(), 2);
    auto& body = *box.GetComponent<Rigidbody>();
    body.useGravity = false;
    RunSteps(1);
    body.AddForce({GetParam().amount, 0, 0}, GetParam().mode);
    RunSteps(1);
    // Read after exactly one more step, since a force or acceleration acts over the step's length;
    // running further could add to the result or change it.
    EXPECT_NEAR(body.velocity().x, GetParam().expectedVelocity, 1e-4f);
    EXPECT_NEAR(body.velocity().y, 0, 1e-6f);
}

// Force gives 100 / 2 * 0.02 = 1 and Acceleration 10 * 0.02 = 0.2, both over one step. Impulse
// gives 4 / 2 = 2 and VelocityChange 3, with no step length in them; Acceleration and
// VelocityChange leave the mass out.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(Push{ForceMode::Force, 100, 100 / 2.f * kStep},
                                           Push{ForceMode::Acceleration, 10, 10 * kStep},
                                           Push{ForceMode::Impulse, 4, 4 / 2.f},
                                           Push{ForceMode::VelocityChange, 3, 3}));

TEST_F(RigidbodyTest, AForceOffTheCentreAlsoTurnsTheBody) {
    SceneObject& box = BoxBody("Box", {0, 10, 0});
    auto& body = *box.GetComponent<Rigidbody>();
    body.useGravity = false;
    RunSteps(1);
    // Pushing right at a point ahead of the centre turns the body about +y (toward the right).
    body.AddForceAtPosition({1, 0, 0}, body.worldCenterOfMass() + Vector3{0, 0, 1}, ForceMode::Impulse);
    // Checked without a step in between: an impulse changes both velocities at once. With mass 1
    // the impulse of 1 is worth a speed of 1 along x.
    EXPECT_GT(body.velocity().x, 0.5f);
    EXPECT_GT(body.angularVelocity().y, 0.5f);
    EXPECT_NEAR(body.angularVelocity().x, 0, 1e-5f);
    Vector3 ahead = body.worldCenterOfMass() + Vector3{0, 0, 1};
    // The spin adds its own part at a point off the centre: a turn w about +y at 1 ahead on z adds
    // w along x.
    EXPECT_GT(body.GetPointVelocity(ahead).x, body.velocity().x);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndIgnoresGravity) {
    SceneObject& platform = BoxBody("Platform", {0, 2, 0}, {4, 0.2f, 4});
    // Kinematic before the first step runs, so gravity never gets to act on the platform.
    platform.GetComponent<Rigidbody>()->isKinematic = true;
    SceneObject& box = BoxBody("Box", {0, 3, 0});
    RunSeconds(1);
    EXPECT_NEAR(platform.transform().position().y, 2, 1e-5f);
    // The platform's top is at 2 + 0.1 = 2.1 and the box's centre half a unit above it.
    EXPECT_NEAR(box.transform().position().y, 2.6f, 0.03f) << "the box rests on the platform";
    // Frames of 0.02 s match the step, so each move of 0.02 gets its own step and the platform
    // rises smoothly at 1 unit/s. After 25 moves it is at 2.5 and the box at 2.5 + 0.1 + 0.5 =
    // 3.1.
    for (int i = 0; i < 25; ++i) {
        platform.transform().Translate({0, 0.02f, 0});
        engine.Frame(0.02);
    }
    EXPECT_NEAR(platform.transform().position().y, 2.5f, 1e-4f);
    EXPECT_NEAR(box.transform().position().y, 3.1f, 0.05f) << "and is carried up by it";
}

TEST_F(RigidbodyTest, TheCentreOfMassMovesTheBodyFrameNotTheShape) {
    Ground(0);
    SceneObject& box = BoxBody("Box", {0, 2, 0});
    auto& body = *box.GetComponent<Rigidbody>();
    body.SetCenterOfMass({0, -0.4f, 0});
    RunSeconds(3);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
    // The box still rests at 0.5 as its shape has not shifted, and its mass centre is 0.4 lower,
    // at 0.1.
    EXPECT_NEAR(body.worldCenterOfMass().y, 0.1f, 0.03f);
}

TEST_F(RigidbodyTest, BodiesThatMustNeverSleepStayAwakeAtRest) {
    Ground(0);
    for (bool neverSleep : {true, false}) {
        SCOPED_TRACE(neverSleep);
        // The two boxes stand 10 apart, so the one that stays awake cannot touch the other and
        // keep it awake.
        SceneObject& box = BoxBody(neverSleep ? "Awake" : "Sleepy", {neverSleep ? 5.f : -5.f, 0.5f, 0});
        auto& body = *box.GetComponent<Rigidbody>();
        body.neverSleep = neverSleep;
        RunSeconds(5);
        // Whether the body is active is read from the physics' own body behind `impl()`, which is
        // why RigidbodyImpl.hpp is included.
        EXPECT_EQ(body.impl()->body->isActive(), neverSleep);
    }
}

TEST_F(RigidbodyTest, AHiddenBodyLeavesTheWorldAndComesBackFromRestWhereItWasPut) {
    Ground(0);
    SceneObject& box = BoxBody("Box", {0, 20, 0});
    auto& body = *box.GetComponent<Rigidbody>();
    RunSeconds(1);
    // Makes sure there is real speed to lose; otherwise the check for a start from rest would
    // prove little.
    ASSERT_LT(body.velocity().y, -5.f);
    box.SetActive(false);
    RunSeconds(1);
    Vector3 whileHidden = box.transform().position();
    RunSeconds(1);
    EXPECT_EQ(box.transform().position(), whileHidden) << "nothing moves it while hidden";
    box.transform().SetPosition({3, 10, 0});
    box.SetActive(true);
    RunSteps(1);
    // One step from rest gives -0.196. Had the speed from before hiding survived, it would be near
    // -10.
    EXPECT_NEAR(body.velocity().y, -kGravity * kStep, 1e-3f);
    // The place set while hidden counts, not the one where the box vanished.
    EXPECT_NEAR(box.transform().position().x, 3, 1e-4f);
}

} // namespace
} // namespace kerbside::test
