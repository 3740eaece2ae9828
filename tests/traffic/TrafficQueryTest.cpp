/*
 * Checks the queries that look along a heading from a point, for a vehicle ahead and for the next
 * traffic light. Vehicles are found through physics, so those tests run a few steps after placing
 * objects, while the light queries work on a list collected from the engine beforehand. Most
 * expectations are negative: things out of reach, behind, in another lane or facing the other way
 * must not be reported.
 */
#include <gtest/gtest.h>

#include "TrafficFixture.hpp"
#include "physics/BoxCollider.hpp"
#include "scenes/TrafficQuery.hpp"
#include "traffic/TrafficLight.hpp"

namespace kerbside::test {
namespace {

// What the autopilot sees of the traffic from the player's car.
class TrafficSight : public TrafficFixture {
  protected:
    void SetUp() override {
        TrafficFixture::SetUp();
        Ground();
    }
    // The pole stands 3 m beside the zone, so a distance measured to the pole instead of the zone
    // would not match. The zone is 4 m deep along its heading, which puts its near edge 2 m before
    // its centre.
    TrafficLight& LightWithZone(Vector3 zoneCentre, float heading) {
        SceneObject& pole = engine.CreateObject("Light");
        pole.transform().SetPosition(zoneCentre + Vector3{3, 0, 0});
        auto& light = pole.AddComponent<TrafficLight>();
        SceneObject& zone = engine.CreateObject("Zone", &pole.transform());
        zone.tag = "TrafficLight";
        zone.transform().SetPosition(zoneCentre);
        zone.transform().SetRotation(Quaternion::Euler(0, heading, 0));
        auto& box = zone.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {3, 3, 4};
        box.center = {0, 1.5f, 0};
        return light;
    }
};

TEST_F(TrafficSight, ATrafficVehicleAheadIsSeenWithinReach) {
    SceneObject& car = Vehicle({0, 0, 20});
    // Without engine torque the vehicle stays where it was put while the physics steps run.
    AiOf(car).EngineTorque = 0;
    RunSteps(5);
    const Vector3 front{0, 0, 2};
    auto gap = TrafficQuery::VehicleAhead(front, Vector3::forward(), 30);
    ASSERT_TRUE(gap);
    EXPECT_NEAR(*gap, 20 - 2.1f - 2, 0.3f) << "up to the back of its body";
    EXPECT_FALSE(TrafficQuery::VehicleAhead(front, Vector3::forward(), 10)) << "beyond reach";
    EXPECT_FALSE(TrafficQuery::VehicleAhead(front, Vector3::back(), 30)) << "not behind";
    EXPECT_FALSE(TrafficQuery::VehicleAhead({4, 0, 2}, Vector3::forward(), 30)) << "nor in the next lane";
}

TEST_F(TrafficSight, AnythingButTrafficIsNotAVehicleAhead) {
    // The wall's near face is 14.5 m ahead, well within the reach of 30 m, so it can only be left
    // out for not being traffic.
    SceneObject& wall = engine.CreateObject("Wall");
    wall.transform().SetPosition({0, 1, 15});
    wall.AddComponent<BoxCollider>().size = {4, 2, 1};
    RunSteps(1);
    EXPECT_FALSE(TrafficQuery::VehicleAhead({0, 0, 0}, Vector3::forward(), 30));
}

TEST_F(TrafficSight, TheNextLightIsTheZoneAheadFacingTheCarsWay) {
    TrafficLight& ahead = LightWithZone({0, 0, 30}, 0);
    LightWithZone({0, 0, 60}, 180); // the oncoming traffic's
    LightWithZone({8, 0, 20}, 0);   // another lane's
    const auto lights = TrafficQuery::Lights(engine);
    ASSERT_EQ(lights.size(), 3u);
    auto next = TrafficQuery::NextLight(lights, {0, 0, 0}, Vector3::forward(), 45);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->light.get(), &ahead);
    EXPECT_NEAR(next->distance, 28, 1e-3f) << "to the zone's near edge";
    EXPECT_FALSE(next->inside);
    // The zone ahead covers z from 28 to 32, so 29 lies inside it and 35 beyond its far edge.
    auto within = TrafficQuery::NextLight(lights, {0, 0, 29}, Vector3::forward(), 45);
    ASSERT_TRUE(within);
    EXPECT_TRUE(within->inside);
    EXPECT_FALSE(TrafficQuery::NextLight(lights, {0, 0, 0}, Vector3::forward(), 20))
        << "beyond the look ahead";
    EXPECT_FALSE(TrafficQuery::NextLight(lights, {0, 0, 35}, Vector3::forward(), 20)) << "already passed";
}

} // namespace
} // namespace kerbside::test
