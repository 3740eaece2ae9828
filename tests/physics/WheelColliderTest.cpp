/*
 * Puts a four-wheeled rigid body into a simulated scene and checks how its wheels carry, drive,
 * brake and steer it, and what they report when they touch nothing. The tests build a car at a
 * chosen height, let RunSeconds advance the simulation, then compare positions, speeds and
 * WheelHit values with figures worked out by hand. Torques and steering angles are plain wheel
 * fields that stay as set, so one assignment acts through the RunSeconds calls after it. The
 * driving tests give the car a second on its springs before any torque.
 */
#include <array>
#include <cmath>

#include "PhysicsScene.hpp"
#include "physics/RigidbodyImpl.hpp"

namespace kerbside::test {
namespace {

constexpr float kMass = 1000;
constexpr float kGravity = 9.81f;

// A car facing +z: body on the root, a hull above the wheels, four wheels on children.
struct Car {
    // Borrowed pointers to things the engine created. Nothing here deletes them, so a Car is
    // usable only while its engine is alive.
    SceneObject* root;
    Rigidbody* body;
    std::array<WheelCollider*, 4> wheels; // front left, front right, rear left, rear right

    void Motor(float torque) {
        for (auto* w : wheels)
            w->motorTorque = torque;
    }
    void Brake(float torque) {
        for (auto* w : wheels)
            w->brakeTorque = torque;
    }
    // Turns indices 0 and 1 only, so it depends on the front wheels coming first in the array.
    void Steer(float degrees) { wheels[0]->steerAngle = wheels[1]->steerAngle = degrees; }
    // A magnitude has no sign, so tests that care about direction read velocity().z instead.
    float Speed() const { return body->velocity().magnitude(); }
};

Car MakeCar(Engine& engine, Vector3 position, Vector3 hullCentre = {0, 1.0f, 0}) {
    Car car;
    car.root = &engine.CreateObject("Car");
    car.root->transform().SetPosition(position);
    car.body = &car.root->AddComponent<Rigidbody>();
    car.body->mass = kMass;
    // The wheels sit evenly around x = 0 and z = 0, so with the centre of mass there each one
    // carries a quarter of the weight: 1000 * 9.81 / 4 = 2452.5. The expected sag and hit force
    // below rest on this balance.
    car.body->SetCenterOfMass({0, 0.4f, 0});
    SceneObject& hull = engine.CreateObject("Hull", &car.root->transform());
    hull.tag = "P";
    hull.transform().SetLocalPosition(hullCentre);
    // At the default centre the box spans heights 0.7 to 1.3 above the root, clear of the wheel
    // mounts at 0.5.
    hull.AddComponent<BoxCollider>().size = {1.8f, 0.6f, 4.f};
    // The order must match the wheels array: tests pick out the front, rear and left wheels by
    // index. The mount height of 0.5 returns as a constant in the expected heights.
    const Vector3 places[] = {
        {-0.8f, 0.5f, 1.3f}, {0.8f, 0.5f, 1.3f}, {-0.8f, 0.5f, -1.3f}, {0.8f, 0.5f, -1.3f}};
    for (int i = 0; i < 4; ++i) {
        SceneObject& w = engine.CreateObject("Wheel" + std::to_string(i), &car.root->transform());
        w.transform().SetLocalPosition(places[i]);
        car.wheels[i] = &w.AddComponent<WheelCollider>();
    }
    return car;
}

using WheelColliderTest = PhysicsScene;

TEST_F(WheelColliderTest, ACarRestsOnItsSprings) {
    SceneObject& ground = Ground(0);
    Car car = MakeCar(engine, {0, 0.2f, 0});
    RunSeconds(3);
    const WheelCollider& w = *car.wheels[0];
    // Length of the unloaded spring. A targetPosition of 0.25, for example, leaves three quarters
    // of suspensionDistance.
    float rest = w.suspensionDistance * (1 - w.suspensionSpring.targetPosition);
    // How far a quarter of the weight presses one spring: 2452.5 divided by its stiffness. A
    // stiffness of 35000 would give about 0.07.
    float sag = kMass * kGravity / 4 / w.suspensionSpring.spring;
    // The wheels' tops sit radius + spring length above the ground.
    EXPECT_NEAR(car.root->transform().position().y, w.radius + rest - sag - 0.5f, 0.01f);
    EXPECT_LT(car.Speed(), 0.01f);
    for (auto* wheel : car.wheels) {
        WheelHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit));
        EXPECT_TRUE(wheel->isGrounded());
        EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
        EXPECT_NEAR(hit.point.y, 0, 5e-3f);
        EXPECT_EQ(hit.collider, ground.GetComponent<Collider>());
        // The slack is 2% of the whole weight, 196.2, which is 8% of one wheel's share.
        EXPECT_NEAR(hit.force, kMass * kGravity / 4, kMass * kGravity * 0.02f);
        Vector3 p;
        Quaternion q;
        wheel->GetWorldPose(p, q);
        EXPECT_NEAR(p.y, wheel->radius, 0.01f) << "the wheel stands on the ground";
    }
}

TEST_F(WheelColliderTest, WheelRaysPassThroughTriggersAndTheCarItself) {
    SceneObject& ground = Ground(0);
    ContactLog zone;
    SceneObject& trigger = TriggerBox("Zone", {0, 0.2f, 0}, {10, 0.6f, 10});
    trigger.AddComponent<ContactRecorder>(zone);
    // A hull low enough to hold the wheels' mounting points inside it.
    Car car = MakeCar(engine, {0, 0.2f, 0}, {0, 0.6f, 0});
    // Now 0.4 high around a centre at 0.6, the hull spans 0.4 to 0.8 and encloses the mounts at
    // 0.5. A ray from a mount therefore starts inside the car's own collider and has to ignore it.
    car.root->transform().Find("Hull")->gameObject().GetComponent<BoxCollider>()->size = {1.8f, 0.4f, 4.f};
    RunSeconds(3);
    for (auto* wheel : car.wheels) {
        WheelHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit));
        EXPECT_EQ(hit.collider, ground.GetComponent<Collider>());
        EXPECT_NEAR(hit.point.y, 0, 5e-3f);
    }
    const WheelCollider& w = *car.wheels[0];
    float rest = w.suspensionDistance * (1 - w.suspensionSpring.targetPosition);
    float sag = kMass * kGravity / 4 / w.suspensionSpring.spring;
    // The same height as on bare ground, so neither the zone nor the hull has held the car up.
    EXPECT_NEAR(car.root->transform().position().y, w.radius + rest - sag - 0.5f, 0.01f);
}

// In a street full of bollards each wheel still names what it stands on (a kerb stone under
// one of them), while the rays are tested against the few solids around the car only.
TEST_F(WheelColliderTest, WheelRaysAmongManySolidsTestOnlyThoseAroundTheCar) {
    SceneObject& ground = Ground(0);
    SceneObject& kerb = engine.CreateObject("Kerb");
    // Centred under the front left mount. Its top is at 0.05 + 0.1 / 2 = 0.1, and it spans x from
    // -1.1 to -0.5, so the front right wheel stays on the ground.
    kerb.transform().SetPosition({-0.8f, 0.05f, 1.3f});
    kerb.AddComponent<BoxCollider>().size = {0.6f, 0.1f, 0.6f};
    // The ground and the kerb; the car's own hull is not counted.
    int solids = 2;
    for (int x = -20; x <= 20; ++x)
        for (int z = -20; z <= 20; ++z) {
            // Leaves out the 3 by 3 block of grid points around the origin to make room for the
            // car. That leaves 41 * 41 - 9 = 1672 bollards, the nearest 8 from the centre.
            if (std::abs(x) < 2 && std::abs(z) < 2)
                continue;
            SceneObject& bollard = engine.CreateObject("Bollard");
            bollard.transform().SetPosition({x * 4.0f, 0.5f, z * 4.0f});
            bollard.AddComponent<BoxCollider>().size = {0.3f, 1, 0.3f};
            ++solids;
        }
    Car car = MakeCar(engine, {0, 0.3f, 0});
    RunSeconds(3);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        WheelHit hit;
        ASSERT_TRUE(car.wheels[i]->GetGroundHit(hit));
        EXPECT_EQ(hit.collider, (i == 0 ? kerb : ground).GetComponent<Collider>());
        EXPECT_NEAR(hit.point.y, i == 0 ? 0.1f : 0, 5e-3f);
    }
    const WheelRaycaster* rays = car.body->impl()->raycaster.get();
    // Stops the test here if there is no raycaster, since the next lines dereference it.
    ASSERT_NE(rays, nullptr);
    EXPECT_GE(rays->nearbySolids(), 2u) << "the ground and the kerb";
    // With 1674 solids in the scene this allows at most 16 near the car.
    EXPECT_LT(rays->nearbySolids() * 100, static_cast<size_t>(solids));
}

TEST_F(WheelColliderTest, MotorTorqueDrivesTheCarForward) {
    Ground(0);
    Car car = MakeCar(engine, {0, 0.2f, 0});
    RunSeconds(1);
    car.Motor(300);
    RunSeconds(3);
    Vector3 p = car.root->transform().position();
    EXPECT_GT(p.z, 5.f);
    EXPECT_NEAR(p.x, 0, 0.1f);
    EXPECT_GT(car.body->velocity().z, 3.f);
    EXPECT_GT(car.wheels[2]->rpm(), 0.f) << "the wheels roll forward";
    // Rolling without slip, a wheel turns once per circumference travelled. At a speed of 6 with a
    // radius of 0.5 that is 6 / 3.14 = 1.91 turns a second, or about 115 rpm.
    float expectedRpm = car.body->velocity().z / (2 * 3.14159265f * car.wheels[2]->radius) * 60;
    EXPECT_NEAR(car.wheels[2]->rpm(), expectedRpm, expectedRpm * 0.05f);
    car.Motor(-300);
    // Longer than the forward run, because the negative torque must first use up the forward speed
    // before the car can back away.
    RunSeconds(6);
    EXPECT_LT(car.body->velocity().z, -1.f) << "and backward with negative torque";
}

TEST_F(WheelColliderTest, BrakeTorqueStopsTheCarEvenWithTheMotorStillPushing) {
    Ground(0);
    Car car = MakeCar(engine, {0, 0.2f, 0});
    RunSeconds(1);
    car.Motor(400);
    RunSeconds(3);
    // Without real speed beforehand, the standstill checked below would prove nothing about the
    // brake.
    ASSERT_GT(car.Speed(), 5.f);
    car.Brake(3000);
    RunSeconds(3);
    EXPECT_LT(car.Speed(), 0.05f);
    float stoppedAt = car.root->transform().position().z;
    RunSeconds(1);
    EXPECT_NEAR(car.root->transform().position().z, stoppedAt, 0.01f) << "and holds it";
    // The motor torque of 400 was never cleared, so releasing the brake is enough to set the car
    // moving.
    car.Brake(0);
    RunSeconds(1);
    EXPECT_GT(car.Speed(), 1.f) << "the motor drives again once the brake is off";
}

// Multiplying x by side lets one inequality serve both directions: a left turn ending at x = -3
// gives -3 * -1 = 3, which passes the check for more than 1.
struct SteerCase {
    const char* name;
    float angle;
    float side; // +1 to the right (+x), -1 to the left
};

class SteeringTest : public PhysicsScene, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringTest, APositiveAngleTurnsRight) {
    Ground(0);
    Car car = MakeCar(engine, {0, 0.2f, 0});
    RunSeconds(1);
    car.Motor(300);
    car.Steer(GetParam().angle);
    RunSeconds(3);
    Vector3 p = car.root->transform().position();
    EXPECT_GT(p.x * GetParam().side, 1.f);
    EXPECT_GT(p.z, 2.f);
    Vector3 heading = car.root->transform().forward();
    EXPECT_GT(heading.x * GetParam().side, 0.2f);
    // Drawn wheels turn with the steering.
    Vector3 wp;
    Quaternion wq;
    car.wheels[0]->GetWorldPose(wp, wq);
    // The steering angle is applied in the car's own frame and then carried along by its rotation,
    // so the order of the product matters.
    Quaternion expected =
        car.root->transform().rotation() * Quaternion::AngleAxis(GetParam().angle, Vector3::up());
    // Only the right axis is compared. It is the axle, which rolling leaves in place, so the
    // wheel's current spin angle cannot disturb the check.
    EXPECT_NEAR(Vector3::Angle(wq * Vector3::right(), expected * Vector3::right()), 0, 0.5f);
    // The ground hit's axes are the steered wheel's, laid on the ground.
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    // Flattens an axis into the contact plane, because a car that pitches or rolls tilts its
    // wheels' axes out of it.
    auto onGround = [&](Vector3 v) { return Vector3::ProjectOnPlane(v, hit.normal); };
    EXPECT_NEAR(Vector3::Angle(hit.forwardDir, onGround(expected * Vector3::forward())), 0, 1.f);
    EXPECT_NEAR(Vector3::Angle(hit.sidewaysDir, onGround(expected * Vector3::right())), 0, 1.f);
}

// The last argument turns each case's name into the test's suffix. GoogleTest needs these names to
// be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Sides, SteeringTest,
                         ::testing::Values(SteerCase{"Right", 20, 1}, SteerCase{"Left", -20, -1}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(WheelColliderTest, AWheelInTheAirHasNoGroundHit) {
    Ground(0);
    Car car = MakeCar(engine, {0, 5, 0});
    // Holds the car at height 5, so its wheels stay clear of the ground for the whole run.
    car.body->SetConstraints(RigidbodyConstraints::FreezeAll);
    car.Motor(500);
    RunSeconds(1);
    EXPECT_NEAR(car.root->transform().position().y, 5, 1e-5f) << "held in the air";
    for (auto* wheel : car.wheels) {
        WheelHit hit;
        // Filled in beforehand so that the checks below show a failed call clearing the hit
        // instead of leaving old values in it.
        hit.normal = Vector3::up();
        EXPECT_FALSE(wheel->GetGroundHit(hit));
        EXPECT_EQ(hit.normal, Vector3::zero());
        EXPECT_EQ(hit.collider, nullptr);
        EXPECT_FALSE(wheel->isGrounded());
        Vector3 p;
        Quaternion q;
        wheel->GetWorldPose(p, q);
        float rest = wheel->suspensionDistance * (1 - wheel->suspensionSpring.targetPosition);
        // The mount is at 5.5, and with no load the wheel hangs one full rest length below it.
        EXPECT_NEAR(p.y, 5 + 0.5f - rest, 1e-3f) << "hanging at the spring's length";
    }
    EXPECT_GT(car.wheels[0]->rpm(), 100.f) << "the motor spins a free wheel";
}

TEST_F(WheelColliderTest, AFrozenCarHoldsStillUnderMotorTorque) {
    Ground(0);
    Car car = MakeCar(engine, {0, 0.2f, 0});
    RunSeconds(2);
    car.body->SetConstraints(RigidbodyConstraints::FreezeAll);
    Vector3 held = car.root->transform().position();
    // Set while the car is frozen and left on, so this same torque drives it away once the
    // constraints are lifted.
    car.Motor(800);
    RunSeconds(2);
    EXPECT_NEAR(Vector3::Distance(car.root->transform().position(), held), 0, 1e-4f);
    car.body->SetConstraints(RigidbodyConstraints::None);
    RunSeconds(2);
    EXPECT_GT(car.root->transform().position().z, held.z + 1) << "released, it drives off";
}

TEST_F(WheelColliderTest, ADisabledWheelNoLongerCarriesTheCar) {
    Ground(0);
    Car car = MakeCar(engine, {0, 0.2f, 0});
    RunSeconds(2);
    // Indices 0 and 2 are the left wheels, front and rear, so one whole side loses its support.
    car.wheels[0]->enabled = false;
    car.wheels[2]->enabled = false;
    RunSeconds(3);
    EXPECT_FALSE(car.wheels[0]->isGrounded());
    // With its left wheels gone the car leans onto its left side.
    EXPECT_GT(car.root->transform().eulerAngles().z, 5.f);
    EXPECT_LT(car.root->transform().eulerAngles().z, 180.f);
}

TEST_F(WheelColliderTest, WheelsOfAnIgnoredLayerDoNotTouchTheGround) {
    SceneObject& ground = Ground(0);
    ground.layer = 9;
    Physics::IgnoreLayerCollision(8, 9);
    Car car = MakeCar(engine, {0, 0.2f, 0});
    // Set on the root object only, and before the first simulated step. The test expects it to
    // count for the wheels on the child objects too.
    car.root->layer = 8;
    RunSeconds(1);
    EXPECT_FALSE(car.wheels[0]->isGrounded());
    // The hull's underside is 0.7 above the root, so at this depth the hull has passed through the
    // ground as well.
    EXPECT_LT(car.root->transform().position().y, -1.f);
}

} // namespace
} // namespace kerbside::test
