#include "car/CameraClearance.hpp"

#include <gtest/gtest.h>

#include "car/ChaseCamera.hpp"
#include "car/OrbitChaseCamera.hpp"
#include "car/VehicleWorld.hpp"
#include "core/Transform.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/SphereCollider.hpp"

namespace kerbside {
namespace {

using test::VehicleTest;
using test::VehicleWorld;

constexpr float kStep = 0.02f;

// The pivot over a car at the origin, the camera wanted 7 m behind it (towards -z).
const Vector3 kPivot{0, 1.3f, 0};
const Vector3 kWanted{0, 2.5f, -7};

class CameraClearanceTest : public VehicleTest {
  protected:
    void SetUp() override {
        VehicleTest::SetUp();
        world.AddGround();
    }
    // A wall across the camera's line, its near face `distance` metres behind the pivot.
    SceneObject& AddWall(float distance) {
        SceneObject& wall = world.AddGroundBox({0, 5, -distance - 1}, {20, 10, 2});
        world.Steps(1); // the world takes new colliders in at a step
        return wall;
    }
    float DistanceFromPivot(Vector3 p) const { return Vector3::Distance(p, kPivot); }
    // How far along the line from the pivot to the wanted place a camera stands, lift aside.
    float DistanceFromPivotOnTheLine(Vector3 p) const {
        Vector3 direction = (kWanted - kPivot).normalized();
        return -p.z / -direction.z;
    }

    VehicleWorld world;
    CameraClearance clearance;
};

TEST_F(CameraClearanceTest, WithNothingInTheWayTheCameraStandsWhereItWants) {
    world.Steps(1);
    Vector3 at = clearance.Resolve(kPivot, kWanted, kStep);
    EXPECT_LT(Vector3::Distance(at, kWanted), 1e-4f);
}

TEST_F(CameraClearanceTest, AWallInTheWayPullsTheCameraInFrontOfItAtOnce) {
    const float walls[] = {2, 4, 6.5f};
    for (float wall : walls) {
        SCOPED_TRACE(wall);
        CameraClearance fresh;
        SceneObject& box = AddWall(wall);
        // From standing clear, one step is enough: no frame shows the inside of the wall.
        fresh.Resolve(kPivot, kWanted, kStep);
        Vector3 at = fresh.Resolve(kPivot, kWanted, kStep);
        EXPECT_LT(-at.z, wall) << "in front of the wall";
        EXPECT_GT(-at.z, wall - 1.f) << "not further in than it needs";
        // Straight behind the pivot still, so it faces the same way, and raised over the line to
        // the wanted place the more it is pulled in, to look down over the car.
        EXPECT_NEAR(at.x, 0, 1e-4f);
        float onTheLine = kPivot.y + (kWanted.y - kPivot.y) * (-at.z / -kWanted.z);
        float pulledIn = 1 - DistanceFromPivotOnTheLine(at) / DistanceFromPivot(kWanted);
        EXPECT_NEAR(at.y - onTheLine, fresh.liftWhenPulledIn * pulledIn, 0.05f);
        EXPECT_GT(at.y - onTheLine, 0.1f);
        // Held still against the wall, it does not shake.
        for (int i = 0; i < 20; ++i)
            EXPECT_LT(Vector3::Distance(fresh.Resolve(kPivot, kWanted, kStep), at), 1e-4f);
        Object::Destroy(box);
        world.Steps(1);
    }
}

TEST_F(CameraClearanceTest, OnceTheWayIsClearItEasesBackOutSlowly) {
    SceneObject& wall = AddWall(3);
    clearance.Resolve(kPivot, kWanted, kStep);
    float pulled = DistanceFromPivotOnTheLine(clearance.Resolve(kPivot, kWanted, kStep));
    Object::Destroy(wall);
    world.Steps(1);
    float afterOneStep = DistanceFromPivotOnTheLine(clearance.Resolve(kPivot, kWanted, kStep));
    EXPECT_GT(afterOneStep, pulled);
    EXPECT_LE(afterOneStep - pulled, clearance.easeOutSpeed * kStep + 1e-3f);
    float previous = afterOneStep;
    int steps = 1;
    for (; steps < 1000; ++steps) {
        Vector3 at = clearance.Resolve(kPivot, kWanted, kStep);
        if (Vector3::Distance(at, kWanted) < 1e-3f)
            break;
        float now = DistanceFromPivotOnTheLine(at);
        EXPECT_GE(now, previous - 1e-4f) << "never back in while the way is clear";
        previous = now;
    }
    EXPECT_GT(steps * kStep, 0.5f) << "eases out, does not jump";
    EXPECT_LT(steps * kStep, 3.f);
}

TEST_F(CameraClearanceTest, CarsAndTriggersDoNotPullTheCameraIn) {
    // A moving car's body between the pivot and the camera.
    SceneObject& car = world.engine.CreateObject("TrafficCar");
    car.transform().SetPosition({0, 1.5f, -4});
    car.AddComponent<Rigidbody>().isKinematic = true;
    car.AddComponent<BoxCollider>().size = {4, 2, 1};
    SceneObject& trigger = world.engine.CreateObject("Ring");
    trigger.transform().SetPosition({0, 2, -5});
    auto& sphere = trigger.AddComponent<SphereCollider>();
    sphere.radius = 1.5f;
    sphere.isTrigger = true;
    world.Steps(1);
    Vector3 at = clearance.Resolve(kPivot, kWanted, kStep);
    EXPECT_LT(Vector3::Distance(at, kWanted), 1e-4f);
}

TEST_F(CameraClearanceTest, TheCameraNeverGoesBelowTheGround) {
    world.Steps(1);
    Vector3 at = clearance.Resolve(kPivot, {0, -1.5f, -6}, kStep);
    EXPECT_GE(at.y, clearance.aboveGround - 1e-3f);
}

// Both chase views, behind a target backed up to a wall: the camera stays in front of the wall.
TEST_F(CameraClearanceTest, TheChaseAndOrbitCamerasStayInFrontOfAWallBehindTheCar) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "chase" : "orbit");
        SceneObject& target = world.engine.CreateObject("Target");
        target.transform().SetPosition(kPivot);
        SceneObject& camera = world.engine.CreateObject("Camera");
        camera.transform().SetPosition(kWanted);
        if (which == 0) {
            auto& chase = camera.AddComponent<ChaseCamera>();
            chase.Target = target;
            chase.DistanceFromTarget = 7;
        } else {
            camera.AddComponent<OrbitChaseCamera>().Target = target;
        }
        world.Run(2);
        SceneObject& wall = AddWall(3);
        for (int i = 0; i < 120; ++i) {
            world.Steps(1);
            ASSERT_GT(camera.transform().position().z, -3.f) << "step " << i;
        }
        Object::Destroy(wall);
        Object::Destroy(camera);
        Object::Destroy(target);
        world.Steps(1);
    }
}

} // namespace
} // namespace kerbside
