/*
 * Drives complete traffic cars over flat ground with the physics running, and checks where they
 * go, how fast and when they stop. A road is a chain of nodes linked by NextNode; a car steers for
 * its target node and passes on to the next, and at a node without one it leaves play. Many tests
 * set the engine torque to 0 to keep a car in place while one rule is examined. Frames and physics
 * steps are run separately where the moment of a change matters, since decisions such as a stop
 * fall in frames and forces in steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TrafficFixture.hpp"
#include "core/Mathf.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Rigidbody.hpp"
#include "traffic/TrafficEvents.hpp"
#include "traffic/TrafficLight.hpp"
#include "traffic/TrafficStats.hpp"

namespace kerbside::test {
namespace {

// Real traffic cars on a flat ground, driven through the physics.
class Driving : public TrafficFixture {
  protected:
    // The ground has to exist before a test sets down a car, or the wheels would have nothing to
    // stand on.
    void SetUp() override {
        TrafficFixture::SetUp();
        Ground();
    }
    // A straight road north along x = 0 from z = 0 to `length`, nodes every 20 m.
    SceneObject& Road(float length, float x = 0) {
        // Links each node to the one before it and returns the first. The last node gets no
        // successor, so the road ends in a dead end. The length must be at least 20, or there is
        // no first node to return; 600 gives thirty nodes.
        SceneObject* previous = nullptr;
        SceneObject* firstNode = nullptr;
        for (float z = 20; z <= length; z += 20) {
            SceneObject& node = Node({x, 0, z});
            if (previous)
                NodeOf(*previous).NextNode = node;
            if (!firstNode)
                firstNode = &node;
            previous = &node;
        }
        return *firstNode;
    }
    // The top speed and its backup get the same value, so a car that has stopped returns to the
    // speed the test asked for.
    SceneObject& Car(Vector3 at, float heading, SceneObject& target, float topspeed = 40) {
        SceneObject& car = Vehicle(at, heading);
        AiOf(car).TargetNode = target;
        AiOf(car).topspeed = AiOf(car).backuptopspeed = topspeed;
        return car;
    }
    // Measured from the rigidbody and converted to the unit of topspeed, so the two can be
    // compared directly.
    float Speed(SceneObject& car) {
        return car.GetComponent<Rigidbody>()->velocity().magnitude() *
               TrafficVehicle::kTrafficSpeedPerMetrePerSecond;
    }
};

TEST_F(Driving, ACarDrivesItsRoadAndIsHeldAtItsTopSpeed) {
    SceneObject& car = Car({0, 0, 0}, 0, Road(600), 40);
    RunSeconds(12);
    EXPECT_GT(car.transform().position().z, 60) << "it drives off by itself";
    EXPECT_LT(std::fabs(car.transform().position().x), 0.5f) << "straight along its road";
    // Each physics step rescales the velocity to the top speed before the motor pushes again.
    EXPECT_GT(Speed(car), 39.f);
    EXPECT_LT(Speed(car), 40.5f) << "never more than one step's push above the top speed";
    // The call first measures the speed, still above 40 from the motor's last push, and then
    // scales the velocity down. That is why currentspeed stays above 40 while the body itself
    // moves at 40.
    AiOf(car).CarSpeed();
    EXPECT_GT(AiOf(car).currentspeed, 40.f) << "measured before the clamp";
    EXPECT_NEAR(Speed(car), 40.f, 1e-3f);
}

TEST_F(Driving, WithoutEngineTorqueTheCarNeverMoves) {
    // This also backs the tests that switch the torque off to hold a car still: it stays within
    // 0.2 m for four seconds.
    SceneObject& car = Car({0, 0, 0}, 0, Road(200));
    AiOf(car).EngineTorque = 0;
    RunSeconds(4);
    EXPECT_LT(car.transform().position().z, 0.2f);
}

// The share is the target's sideways offset divided by its distance: for {20, 0, 20} that is 20 /
// 28.28, or 0.7071.
struct SteerCase {
    const char* name;
    Vector3 target; // in the car's frame (it faces +z)
    float expected; // share of the largest steer angle
};

class Steering : public Driving, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(Steering, TheFrontWheelsTurnByTheTargetsSideShare) {
    const SteerCase& c = GetParam();
    SceneObject& target = Node(c.target, "Target");
    SceneObject& car = Car({0, 0, 0}, 0, target);
    // Without torque the car doesn't drive towards the target, so the angle to it stays what the
    // case says.
    AiOf(car).EngineTorque = 0;
    RunSteps(5);
    TrafficVehicle& ai = AiOf(car);
    // Taken again from the car's real pose after the steps. The comparison with the table allows
    // 0.3 for the car's settling, while the one with this point can be as tight as 0.001.
    const Vector3 p = car.transform().InverseTransformPoint(target.transform().position());
    EXPECT_TRUE(std::isfinite(ai.targetangle));
    EXPECT_NEAR(ai.targetangle, c.expected * ai.maxsteerangle, 0.3f);
    EXPECT_NEAR(ai.targetangle, p.magnitude() > 0 ? ai.maxsteerangle * p.x / p.magnitude() : 0.f, 1e-3f);
    for (const Ref<WheelCollider>& wheel : ai.frontwheel)
        EXPECT_NEAR(wheel->steerAngle, ai.targetangle, 0.3f) << "the wheels follow one step behind";
    for (const Ref<WheelCollider>& wheel : ai.rearwheel)
        EXPECT_EQ(wheel->steerAngle, 0.f);
}

// Distance ahead or behind enters only through the length, so a target half right behind gives the
// same 0.7071 as one half right ahead, and one straight behind gives 0.
INSTANTIATE_TEST_SUITE_P(
    TargetsAround, Steering,
    ::testing::Values(SteerCase{"ahead", {0, 0, 30}, 0}, SteerCase{"right", {30, 0, 0.3f}, 1},
                      SteerCase{"left", {-30, 0, 0.3f}, -1}, SteerCase{"halfRight", {20, 0, 20}, 0.7071f},
                      SteerCase{"behind", {0, 0, -30}, 0}, SteerCase{"behindRight", {20, 0, -20}, 0.7071f}),
    [](const auto& param) { return std::string(param.param.name); });

// Mend: standing exactly on the target node gives no direction; the wheels stay straight instead
// of taking a steer angle that is not a number.
TEST_F(Driving, ACarExactlyOnItsTargetKeepsItsWheelsStraight) {
    SceneObject& target = Node({0, 0, 0}, "Target");
    SceneObject& car = Car({0, 0, 0}, 0, target);
    TrafficVehicle& ai = AiOf(car);
    ai.EngineTorque = 0;
    RunSteps(1);
    // The step may have shifted the car a little, so the node is put on its exact position again
    // before steering is called; the offset is then zero and so is its length.
    target.transform().SetPosition(car.transform().position());
    ai.ApplySteer();
    EXPECT_EQ(ai.targetangle, 0.f);
    // The wheels take their angle a step after it is worked out, so one more step carries the
    // angle from the zero offset to them.
    RunSteps(1);
    target.transform().SetPosition(car.transform().position());
    ai.ApplySteer();
    for (const Ref<WheelCollider>& wheel : ai.frontwheel)
        EXPECT_TRUE(std::isfinite(wheel->steerAngle));
    EXPECT_EQ(ai.targetangle, 0.f);
}

TEST_F(Driving, AStopHoldsTheCarWithFullBrakesAndHighDrag) {
    SceneObject& car = Car({0, 0, 0}, 0, Road(600), 40);
    RunSeconds(6);
    // The car must really be moving, or the stop below would prove nothing.
    ASSERT_GT(Speed(car), 30);
    TrafficVehicle& ai = AiOf(car);
    ai.Stop = true;
    RunFrames(2); // the next Behaviour puts the top speed to 0
    RunSteps(2);
    EXPECT_LT(Speed(car), 0.05f);
    EXPECT_EQ(car.GetComponent<Rigidbody>()->drag, 500.f);
    for (const auto* wheels : {&ai.frontwheel, &ai.rearwheel})
        for (const Ref<WheelCollider>& wheel : *wheels) {
            EXPECT_EQ(wheel->brakeTorque, ai.brakeForce);
            EXPECT_EQ(wheel->motorTorque, ai.EngineTorque) << "the motor keeps pushing";
        }
    // Drag and brakes have to hold against a motor that still pushes, so the position is compared
    // after two more seconds.
    const float z = car.transform().position().z;
    RunSeconds(2);
    EXPECT_NEAR(car.transform().position().z, z, 0.05f);
    ai.Stop = false;
    RunSeconds(3);
    EXPECT_GT(car.transform().position().z, z + 3) << "it drives on once the stop is lifted";
    // The drag must go back to 0 with the stop lifted, for 500 would hold the car even with the
    // brakes off.
    EXPECT_EQ(car.GetComponent<Rigidbody>()->drag, 0.f);
}

TEST_F(Driving, ACarFollowsABendingRoadAroundASquare) {
    // Eight nodes round a 60 m square, corners cut, anticlockwise seen from above.
    const Vector3 corners[] = {{0, 0, 30},  {0, 0, 60},  {10, 0, 70}, {50, 0, 70},
                               {60, 0, 60}, {60, 0, 10}, {50, 0, 0},  {10, 0, 0}};
    std::vector<SceneObject*> nodes;
    for (Vector3 at : corners)
        nodes.push_back(&Node(at));
    // The remainder links the eighth node back to the first, which closes the ring and leaves no
    // dead end at which the car would leave play.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        NodeOf(*nodes[i]).NextNode = *nodes[(i + 1) % nodes.size()];
    SceneObject& car = Car({0, 0, 5}, 0, *nodes[0], 35);
    AiOf(car).DistanceApart = 6.5f;
    float worst = 0;
    // 3600 frames, a minute at 60 frames a second, with the position checked after each one, so a
    // short swerve between two nodes is caught too.
    for (int i = 0; i < 60 * 60; ++i) {
        RunFrames(1);
        const Vector3 p = car.transform().position();
        // Distance outside the square's border band (x or z within 0..60, near an edge).
        const float dx = std::fmax(0.f, std::fmax(-p.x, p.x - 60));
        // Only ground outside the rectangle of 60 by 70 m counts, and a point within it gives 0.
        // At x = 62, z = 71 the two excesses are 2 and 1, and the larger is kept.
        const float dz = std::fmax(0.f, std::fmax(-p.z, p.z - 70));
        worst = std::fmax(worst, std::fmax(dx, dz));
    }
    EXPECT_LT(worst, 3.f) << "it keeps to its road round every bend";
    EXPECT_GT(Vector3::Angle(car.transform().up(), Vector3::up()), -1.f);
    EXPECT_LT(Vector3::Angle(car.transform().up(), Vector3::up()), 10.f) << "upright";
}

TEST_F(Driving, WithAWheelOffTheGroundTheVelocityIsNotTurned) {
    // In the air no wheel touches anything: the balance step leaves the remembered yaw alone.
    SceneObject& car = Vehicle({500, 20, 500}, 90);
    AiOf(car).TargetNode = Node({520, 0, 500});
    RunSteps(3);
    // The car faces 90 degrees, so a remembered yaw of 0 shows that it was not taken over while
    // the car was falling.
    EXPECT_EQ(AiOf(car).OldYaw(), 0.f);
    SceneObject& grounded = Vehicle({0, 0, 0}, 90);
    AiOf(grounded).TargetNode = Node({50, 0, 0});
    AiOf(grounded).EngineTorque = 0;
    // Twenty steps give the second car time to settle on its wheels, after which its yaw is taken
    // over.
    RunSteps(20);
    EXPECT_NEAR(AiOf(grounded).OldYaw(), 90.f, 0.5f) << "on the ground the yaw is remembered";
}

TEST_F(Driving, FarFromThePlayerACarLeavesPlay) {
    // The limit lies between the two distances: at 346 m the car stays in play, at 347 m it is
    // switched off and counted as hidden.
    for (float apart : {346.f, 347.f}) {
        SCOPED_TRACE(apart);
        // The counters start afresh on each pass, so the number expected is 0 or 1; the event log
        // is not cleared, and so its total after the loop covers both distances.
        TrafficStats::Current().Reset();
        SceneObject& player = Player({0, 0, 0}, false);
        SceneObject& car = Car({apart, 0, 0}, 0, Road(100, apart));
        AiOf(car).EngineTorque = 0;
        RunSteps(2);
        EXPECT_EQ(car.activeSelf(), apart < 346.4f);
        EXPECT_EQ(TrafficStats::Current().hiddenFar, apart < 346.4f ? 0 : 1);
        // Car and player are removed before the next pass, so its distance is measured to the new
        // player.
        Object::Destroy(car);
        Object::Destroy(player);
        RunFrames(1);
    }
    ASSERT_EQ(Count(TrafficEvents::kHidden.Name()), 1);
}

TEST_F(Driving, ACarLeavesPlayFiveMetresBeforeADeadEnd) {
    // A single node without a successor is the shortest dead end. It stands at 60 m and the car
    // must vanish at about 55.
    SceneObject& deadEnd = Node({0, 0, 60}, "DeadEnd");
    SceneObject& car = Car({0, 0, 0}, 0, deadEnd, 20);
    AiOf(car).DistanceApart = 6.5f;
    RunSeconds(20);
    EXPECT_FALSE(car.activeSelf());
    EXPECT_NEAR(car.transform().position().z, 55, 1.f);
    ASSERT_EQ(Count(TrafficEvents::kHidden.Name()), 1);
    // Leaving at a dead end has a counter of its own, apart from the one for cars too far from the
    // player.
    EXPECT_EQ(TrafficStats::Current().hiddenDeadEnd, 1);
}

TEST_F(Driving, ACarStopsBehindAStandingCarAndThePlayersCar) {
    struct Case {
        const char* name;
        bool player;
    };
    for (Case c : {Case{"traffic car", false}, Case{"player's car", true}}) {
        SCOPED_TRACE(c.name);
        SceneObject& road = Road(400);
        SceneObject* standing = nullptr;
        if (c.player) {
            standing = &Player({0, 0, 80});
        } else {
            standing = &Car({0, 0, 80}, 0, road);
            // The car in front is held by both means: no torque to drive it, and a stop so that it
            // counts as waiting and not as blocked.
            AiOf(*standing).EngineTorque = 0;
            AiOf(*standing).Stop = true; // waiting, as at a red light: it stays put
        }
        SceneObject& car = Car({0, 0, 0}, 0, road, 40);
        RunSeconds(12);
        // Measured between the two origins, not between the bumpers, so the lower bound has to
        // cover half of each car's length.
        const float gap = standing->transform().position().z - car.transform().position().z;
        EXPECT_GT(gap, 4.3f) << "it stopped before touching";
        EXPECT_LT(gap, 9.f) << "close behind";
        EXPECT_LT(Speed(car), 0.5f);
        // The way clears: it drives on.
        standing->transform().SetPosition({200, 0, 80});
        // The obstacle was set 200 m to the side, and within four seconds the car must pass the
        // spot where it stood.
        RunSeconds(4);
        EXPECT_GT(car.transform().position().z, 80);
        // Both cars go before the second case, in which the player's car takes the same place.
        Object::Destroy(*standing);
        Object::Destroy(car);
        RunFrames(1);
    }
}

TEST_F(Driving, ACarStopsAtARedLightsZoneAndDrivesOnAtGreen) {
    SceneObject& pole = engine.CreateObject("Light");
    pole.transform().SetPosition({3, 0, 60});
    auto& light = pole.AddComponent<TrafficLight>();
    // The zone is a child of the pole but is put on the road at x = 0, while the pole stands 3 m
    // beside it.
    SceneObject& zone = engine.CreateObject("Zone", &pole.transform());
    zone.tag = "TrafficLight";
    zone.transform().SetPosition({0, 0, 60});
    auto& box = zone.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {3, 3, 4};
    box.center = {0, 1.5f, 0};
    SceneObject& car = Car({0, 0, 0}, 0, Road(600), 40);
    RunSeconds(15);
    // The car's nose is 2.1 m ahead of its origin. The zone is 4 m long around z = 60, so it
    // begins at 58, where the nose should come to rest.
    const float front = car.transform().position().z + 2.1f;
    EXPECT_NEAR(front, 58, 1.f) << "it stops as it enters the zone";
    EXPECT_LT(Speed(car), 0.1f);
    EXPECT_TRUE(AiOf(car).Stop);
    EXPECT_EQ(Count(TrafficEvents::kRedStop.Name()), 1);
    EXPECT_GT(TrafficStats::Current().stoppedAtRedSeconds, 5);
    light.simulate = true;
    // Thirty seconds of green outlast the six that follow, so the car clears the zone before
    // yellow.
    light.slowdowntime = 30;
    RunSeconds(6);
    EXPECT_GT(car.transform().position().z, 80) << "green: it drives on";
    EXPECT_EQ(Count(TrafficEvents::kGreenGo.Name()), 1);
    EXPECT_EQ(light.lastVehicle.get(), &car) << "leaving the zone it leaves itself with the light";
}

TEST_F(Driving, WheelMeshesFollowTheWheelsOnlyWhileTheCarMoves) {
    SceneObject& car = Car({0, 0, 0}, 0, Road(600), 40);
    TrafficVehicle& ai = AiOf(car);
    RunSeconds(3);
    Vector3 wheelAt;
    Quaternion wheelTurn;
    // The pose comes from the wheel collider, which the visible wheel is meant to follow; a metre
    // of tolerance covers the movement since the mesh was last placed.
    ai.frontwheel[0]->GetWorldPose(wheelAt, wheelTurn);
    EXPECT_LT(Vector3::Distance(ai.frontwheelmeshes[0]->transform().position(), wheelAt), 1.f);
    // The two speeds lie on either side of the 0.09 from which the meshes are moved. The speed is
    // set by hand and WheelAlignment is called directly, so nothing else changes between them.
    for (float speed : {0.089f, 0.091f}) {
        SCOPED_TRACE(speed);
        // Lifted five metres off the wheel, the mesh shows plainly what happened: if it followed,
        // it is back at the wheel and more than a metre from here, otherwise it has stayed.
        const Vector3 movedAway = wheelAt + Vector3{0, 5, 0};
        ai.frontwheelmeshes[0]->transform().SetPosition(movedAway);
        ai.currentspeed = speed;
        ai.WheelAlignment();
        const bool followed =
            Vector3::Distance(ai.frontwheelmeshes[0]->transform().position(), movedAway) > 1;
        EXPECT_EQ(followed, speed >= 0.09f);
    }
}

} // namespace
} // namespace kerbside::test
