#include <gtest/gtest.h>

#include "car/VehicleWorld.hpp"
#include "core/Camera.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Rigidbody.hpp"
#include "scenes/LooseStreetProps.hpp"
#include "scenes/StreetPropBuilder.hpp"

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kerbside::test {
namespace {

using Kind = StreetPropPlan::Kind;

constexpr float kKmh = 1 / 3.6f;

// The taxi coasting at a speed along +z from the origin towards props put where a test wants them,
// built as the city builds its furniture, watched by a camera standing behind the start.
class StreetPropHit : public VehicleTest {
  protected:
    // The car is the player's taxi unless `asTraffic`: then it is nobody's until hung under the
    // traffic's holder.
    void Build(std::vector<StreetPropPlan::Prop> plan, bool asTraffic = false) {
        world.AddGround();
        props = std::make_shared<const std::vector<StreetPropPlan::Prop>>(std::move(plan));
        StreetPropBuilder::BuildSolids(world.engine, props);
        SceneObject& eye = world.engine.CreateObject("Eye");
        eye.AddComponent<Camera>();
        eye.transform().SetPosition({0, 4, -15});
        camera = &eye;
        world.AddCar({0, 0.5f, 0}, 0);
        if (asTraffic)
            world.car.root->tag = "Untagged";
        world.Run(0.5); // settled on its springs
    }
    LooseStreetProps& Loose() { return *world.engine.FindComponent<LooseStreetProps>(); }
    Rigidbody& Car() { return *world.car.rigidbody; }
    float Speed() {
        Vector3 v = Car().velocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }
    // Sets the car going at `kmh` along its heading and runs until it is past `z` (or `seconds`
    // have gone); the speed it had when it was still clear of everything is in `startSpeed`.
    bool CoastPast(float kmh, float z, double seconds) {
        Car().SetVelocity(world.car.root->transform().forward() * (kmh * kKmh));
        world.Frame();
        startSpeed = Speed();
        return world.RunUntil([&] { return world.car.root->transform().position().z > z; }, seconds);
    }

    VehicleWorld world;
    std::shared_ptr<const std::vector<StreetPropPlan::Prop>> props;
    SceneObject* camera = nullptr;
    float startSpeed = 0;
};

struct GivingWay {
    const char* name;
    Kind kind;
    float heading;
    bool topples; // a bench is too low and wide: it is shoved aside
};

void PrintTo(const GivingWay& c, std::ostream* os) {
    *os << c.name;
}

class PropThatGivesWay : public StreetPropHit, public testing::WithParamInterface<GivingWay> {};

TEST_P(PropThatGivesWay, IsKnockedOverByACarAtTwentyThatKeepsMostOfItsSpeed) {
    Build({{GetParam().kind, {0.3f, 0, 8}, GetParam().heading, 0}});
    ASSERT_TRUE(CoastPast(20, 12, 4)) << "the car got past the prop";
    EXPECT_GE(Speed(), 0.5f * startSpeed) << "it kept at least half its speed";
    ASSERT_EQ(Loose().LooseCount(), 1);

    world.Run(6);
    const auto poses = Loose().LoosePoses();
    ASSERT_EQ(poses.size(), 1u);
    const Vector3 up = poses[0].rotation * Vector3::up();
    if (GetParam().topples)
        EXPECT_LT(up.y, std::cos(45.f * 3.14159265f / 180)) << "it lies toppled, not standing";
    else
        EXPECT_GT(Vector3::Distance(poses[0].position, (*props)[0].position), 0.5f) << "it was shoved aside";
    SceneObject* body = world.engine.Find(LooseStreetProps::kLooseName);
    ASSERT_NE(body, nullptr);
    EXPECT_LT(body->GetComponent<Rigidbody>()->velocity().magnitude(), 0.05f) << "it has come to rest";
    EXPECT_LT(poses[0].position.y, 0.5f) << "on the ground, not riding on the car";
}

const GivingWay kGivingWay[] = {{"Lamp", Kind::Lamp, 0, true},
                                {"GiveWaySign", Kind::GiveWaySign, 90, true},
                                {"PrioritySign", Kind::PrioritySign, 0, true},
                                {"Bench", Kind::Bench, 90, false}};

INSTANTIATE_TEST_SUITE_P(StreetFurniture, PropThatGivesWay, testing::ValuesIn(kGivingWay),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(StreetPropHit, APostLeanedOnAtWalkingPaceStaysStanding) {
    Build({{Kind::Lamp, {0, 0, 6}, 0, 0}});
    CoastPast(4, 12, 4);
    EXPECT_EQ(Loose().LooseCount(), 0);
    EXPECT_LT(world.car.root->transform().position().z, 6.f) << "the post holds the car";
}

TEST_F(StreetPropHit, AFallenPropStandsAgainInItsPlaceOnceOutOfSightAndNotBefore) {
    Build({{Kind::Lamp, {0.3f, 0, 8}, 0, 0}});
    ASSERT_TRUE(CoastPast(20, 12, 4));
    Car().SetVelocity({});
    world.Run(3);
    ASSERT_EQ(Loose().LooseCount(), 1) << "seen from the camera behind it, it stays where it fell";

    camera->transform().SetPosition({0, 4, -40});
    camera->transform().SetRotation(Quaternion::Euler(0, 180, 0)); // looks away, 48 m off
    world.car.root->transform().SetPosition({0, 0.5f, 40});
    world.Run(1);
    EXPECT_EQ(Loose().LooseCount(), 0);
    EXPECT_EQ(world.engine.Find(LooseStreetProps::kLooseName), nullptr);

    // Standing again, it is hit again as before.
    camera->transform().SetPosition({0, 4, -15});
    camera->transform().SetRotation(Quaternion::identity());
    world.car.root->transform().SetPosition({0, 0.5f, 0});
    world.car.root->transform().SetRotation(Quaternion::identity());
    world.Run(0.5);
    ASSERT_TRUE(CoastPast(20, 12, 4));
    EXPECT_EQ(Loose().LooseCount(), 1);
}

// Trees, shelters and parked cars stay put, but a car that only clips one with a front corner
// slides off it and drives on.
struct Glancing {
    const char* name;
    Kind kind;
    float overlap; // how far the prop reaches into the car's path; the car is 1.76 m wide
    float kmh;
    float heading; // of the car, towards the prop
};

void PrintTo(const Glancing& c, std::ostream* os) {
    *os << c.name;
}

class SolidPropGlanced : public StreetPropHit, public testing::WithParamInterface<Glancing> {};

TEST_P(SolidPropGlanced, StaysPutAndTheCarSlidesOffIt) {
    const Glancing& g = GetParam();
    StreetPropPlan::Footprint f = StreetPropPlan::FootprintOf(g.kind);
    // Turned towards it, the car is put back so that it meets the prop with the same overlap.
    const float sideways = 10 * std::tan(g.heading * 3.14159265f / 180);
    Build({{g.kind, {0.88f - g.overlap + f.size.x / 2 + sideways, 0, 10}, 0, 0}});
    world.car.root->transform().SetRotation(Quaternion::Euler(0, g.heading, 0));
    ASSERT_TRUE(CoastPast(g.kmh, 10 + f.size.z / 2 + 4, 5)) << "the car got past it";
    EXPECT_GE(Speed(), 0.4f * startSpeed);
    EXPECT_EQ(Loose().LooseCount(), 0);
}

// Each of these stopped the car dead against the plain boxes the props had before.
const Glancing kGlancing[] = {{"TreeClippedTurningIn", Kind::Tree, 0.1f, 30, 5},
                              {"ShelterClipped", Kind::BusStop, 0.2f, 30, 0},
                              {"ShelterClippedTurningIn", Kind::BusStop, 0.2f, 30, 4},
                              {"ParkedCarClippedTurningIn", Kind::ParkedCar, 0.2f, 30, 4},
                              {"ParkedCarClippedDeeper", Kind::ParkedCar, 0.3f, 30, 4}};

INSTANTIATE_TEST_SUITE_P(StreetFurniture, SolidPropGlanced, testing::ValuesIn(kGlancing),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(StreetPropHit, TrafficThatComesAfterTheStartKnocksAPostOver) {
    Build({{Kind::Lamp, {0.3f, 0, 8}, 0, 0}}, true);
    SceneObject& car = *world.car.root;
    CoastPast(20, 12, 4);
    ASSERT_EQ(Loose().LooseCount(), 0) << "a car in no one's hands knocks nothing over";

    car.transform().SetPosition({0, 0.5f, 0});
    car.transform().SetRotation(Quaternion::identity());
    world.Run(0.5);
    SceneObject& traffic = world.engine.CreateObject("AI");
    car.transform().SetParent(&traffic.transform());
    ASSERT_TRUE(CoastPast(20, 12, 4));
    EXPECT_EQ(Loose().LooseCount(), 1) << "the traffic's holder, made late, is found";
}

} // namespace
} // namespace kerbside::test
