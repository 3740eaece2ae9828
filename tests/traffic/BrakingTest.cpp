/*
 * Tests how a traffic vehicle reacts to contacts by calling its OnTriggerEnter, OnTriggerStay and
 * OnTriggerExit directly, with colliders built for the purpose. A contact first only records an
 * object or a light; a later frame turns that into a top speed of 0, and a physics step then
 * applies the brakes. The tests therefore step frames and physics between a call and its check,
 * and some look at the state in between. Ending a contact clears what was recorded, and the top
 * speed then returns to its backup value.
 */
#include <gtest/gtest.h>

#include "TrafficFixture.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/SphereCollider.hpp"
#include "traffic/TrafficEvents.hpp"
#include "traffic/TrafficLight.hpp"

namespace kerbside::test {
namespace {

// A vehicle brain on a straight road, told of contacts the way the physics tells it.
class Braking : public TrafficFixture {
  protected:
    // The top speed and its backup are both 50, so a reading of 50 in the tests means unhindered
    // and 0 means braking. The current speed is set by hand, and one frame runs before the test
    // begins.
    void SetUp() override {
        TrafficFixture::SetUp();
        vehicle = &BareVehicle({0, 0, 0});
        ai().TargetNode = Node({0, 0, 40}, "Target");
        ai().topspeed = ai().backuptopspeed = 50;
        ai().currentspeed = 50;
        RunFrames(1);
    }
    TrafficVehicle& ai() { return AiOf(*vehicle); }

    // Another traffic vehicle's body collider (its root is the traffic parent).
    Collider& OtherVehicleBody(Vector3 at, const std::string& tag = "Untagged") {
        SceneObject& other = engine.CreateObject("Other", &TrafficParent().transform());
        other.transform().SetPosition(at);
        SceneObject& body = engine.CreateObject("Body", &other.transform());
        body.tag = tag;
        return body.AddComponent<BoxCollider>();
    }
    // The tag sits on the child that carries the collider, not on the player's root object.
    Collider& PlayerBody(Vector3 at) {
        SceneObject& player = Player(at, false);
        SceneObject& body = engine.CreateObject("CarBody", &player.transform());
        body.tag = "P";
        return body.AddComponent<BoxCollider>();
    }
    // Stands outside the traffic parent, which is what makes it anything other than a vehicle to
    // the brain.
    Collider& Static(const std::string& tag = "Untagged") {
        SceneObject& wall = engine.CreateObject("Wall");
        wall.tag = tag;
        return wall.AddComponent<BoxCollider>();
    }
    // A light and its zone; the light's controller sits where the case says.
    struct Light {
        TrafficLight* ctrl = nullptr;
        Collider* zone = nullptr;
    };
    // The controller sits on the pole and the tagged trigger zone is its child, so the vehicle has
    // to find the light by going up from the collider it touched.
    Light LightWithZone() {
        SceneObject& pole = engine.CreateObject("Light");
        auto& ctrl = pole.AddComponent<TrafficLight>();
        SceneObject& zone = engine.CreateObject("Zone", &pole.transform());
        zone.tag = "TrafficLight";
        auto& box = zone.AddComponent<BoxCollider>();
        box.isTrigger = true;
        return {&ctrl, &box};
    }

    SceneObject* vehicle = nullptr;
};

TEST_F(Braking, AContactWithAnotherVehicleOrThePlayerStopsTheVehicle) {
    struct Case {
        const char* name;
        bool player;
    };
    for (Case c : {Case{"traffic vehicle", false}, Case{"player's car", true}}) {
        SCOPED_TRACE(c.name);
        Collider& other = c.player ? PlayerBody({0, 0, 5}) : OtherVehicleBody({0, 0, 5});
        ai().OnTriggerEnter(other);
        EXPECT_TRUE(ai().TriggerObjectBraking);
        // The object remembered is the one carrying the collider, the body, and not the vehicle's
        // root.
        EXPECT_EQ(ai().TriggerObject.get(), &other.gameObject());
        RunFrames(1);
        EXPECT_EQ(ai().topspeed, 0.f);
        EXPECT_TRUE(ai().forcereturnspeed);
        // Brakes are set in the physics step, so a frame alone would not show them.
        RunSteps(1);
        EXPECT_EQ(ai().Brakemul, 1.f) << "full brakes while braking for the object";
        // Set by hand so that the vehicle counts as standing when the contact ends; the second
        // that follows gives the top speed time to come back from its backup.
        ai().currentspeed = 0; // it stands
        ai().OnTriggerExit(other);
        RunSeconds(1);
        EXPECT_EQ(ai().topspeed, 50.f) << "the way is clear again";
    }
}

TEST_F(Braking, AContactWithAnythingElseOnlyWakesTheSensor) {
    ai().OnTriggerEnter(Static());
    // The contact is noticed through callsensor alone; no object is recorded, so the top speed
    // stays.
    EXPECT_TRUE(ai().callsensor);
    EXPECT_FALSE(ai().TriggerObjectBraking);
    RunFrames(1);
    EXPECT_EQ(ai().topspeed, 50.f);
}

TEST_F(Braking, ABrakingObjectTaggedAsTrafficIsDroppedWithoutSlowingDown) {
    // The contact is taken at first, because the body belongs to another vehicle; the next frame
    // sees the tag and lets go of it before the top speed is touched.
    ai().OnTriggerEnter(OtherVehicleBody({0, 0, 5}, "AIVehicle"));
    EXPECT_TRUE(ai().TriggerObjectBraking);
    RunFrames(1);
    EXPECT_FALSE(ai().TriggerObject);
    EXPECT_FALSE(ai().TriggerObjectBraking);
    EXPECT_EQ(ai().topspeed, 50.f);
}

TEST_F(Braking, ALastingContactWithASensorSphereNeverBrakesButItsBeginningDoes) {
    SceneObject& other = engine.CreateObject("Other", &TrafficParent().transform());
    // The sphere hangs on an object under the traffic parent, so it would pass as a vehicle; its
    // shape alone makes OnTriggerStay pass it over, while OnTriggerEnter doesn't look at the
    // shape.
    auto& sphere = other.AddComponent<SphereCollider>();
    ai().OnTriggerStay(sphere);
    EXPECT_FALSE(ai().TriggerObjectBraking);
    EXPECT_FALSE(ai().TriggerObject);
    EXPECT_TRUE(ai().callsensor);
    ai().OnTriggerEnter(sphere);
    EXPECT_TRUE(ai().TriggerObjectBraking);
}

TEST_F(Braking, ALastingContactIsTakenOnceUntilTheContactIsDropped) {
    Collider& first = OtherVehicleBody({0, 0, 5});
    Collider& second = OtherVehicleBody({0, 0, 6});
    ai().OnTriggerStay(first);
    // This flag is the latch: while it is set, further lasting contacts are ignored, so the second
    // collider can't replace the first.
    EXPECT_TRUE(ai().returntriggerstay);
    ai().OnTriggerStay(second);
    EXPECT_EQ(ai().TriggerObject.get(), &first.gameObject());
    // The second collider was never the one held, yet its leaving opens the latch, and so it can
    // be taken by the next call.
    ai().OnTriggerExit(second);
    EXPECT_FALSE(ai().returntriggerstay);
    ai().OnTriggerStay(second);
    EXPECT_EQ(ai().TriggerObject.get(), &second.gameObject());
}

TEST_F(Braking, ABrakingObjectMoreThanTwentyMetresAwayIsLetGo) {
    // The two distances lie on either side of the limit: at 19.9 m the object is still held after
    // a frame, at 20.1 m it has been dropped.
    for (float apart : {19.9f, 20.1f}) {
        SCOPED_TRACE(apart);
        Collider& other = OtherVehicleBody({0, 0, apart});
        ai().OnTriggerEnter(other);
        RunFrames(1);
        EXPECT_EQ(static_cast<bool>(ai().TriggerObject), apart < 20);
        // Ends the contact in both cases, so the second distance starts with nothing held.
        ai().OnTriggerExit(other);
    }
}

TEST_F(Braking, ARedLightStopsTheVehicleAndGreenLetsItGo) {
    Light light = LightWithZone();
    RunFrames(1); // the light shows red
    ai().OnTriggerEnter(*light.zone);
    EXPECT_EQ(ai().trafficlightctrl.get(), light.ctrl);
    // The stop takes two frames: the first reads the light and sets Stop, the second acts on it
    // and brings the top speed to 0.
    RunFrames(1);
    EXPECT_TRUE(ai().Stop) << "red orders the stop";
    EXPECT_EQ(ai().topspeed, 50.f) << "the top speed drops only in the next frame";
    RunFrames(1);
    EXPECT_TRUE(ai().Trafficlightbraking);
    EXPECT_EQ(ai().topspeed, 0.f);
    EXPECT_EQ(Count(TrafficEvents::kRedStop.Name()), 1);

    light.ctrl->simulate = true;
    // Ten seconds of green outlast the rest of the test, so yellow can't come in between.
    light.ctrl->slowdowntime = 10;
    RunFrames(2);
    EXPECT_FALSE(ai().Stop);
    EXPECT_EQ(Count(TrafficEvents::kGreenGo.Name()), 1);
    RunSeconds(1);
    EXPECT_FALSE(ai().Trafficlightbraking);
    EXPECT_EQ(ai().topspeed, 50.f);
}

TEST_F(Braking, YellowChangesNothing) {
    Light light = LightWithZone();
    light.ctrl->simulate = true;
    light.ctrl->slowdowntime = 0; // yellow at once
    RunFrames(1);
    ASSERT_TRUE(light.ctrl->yellow());
    ai().OnTriggerEnter(*light.zone);
    // Both states are tried, since yellow must neither order a stop nor lift one that red has
    // ordered.
    for (bool stopped : {false, true}) {
        ai().Stop = stopped;
        RunFrames(1);
        EXPECT_EQ(ai().Stop, stopped);
    }
}

TEST_F(Braking, AnyEndingContactForgetsTheLightAndItsStop) {
    Light light = LightWithZone();
    RunFrames(1);
    ai().OnTriggerEnter(*light.zone);
    RunFrames(2);
    ASSERT_TRUE(ai().Stop);
    ai().currentspeed = 0; // it stands at the light
    // Something that has nothing to do with the light leaves one of the vehicle's volumes.
    ai().OnTriggerExit(Static());
    EXPECT_FALSE(ai().Stop);
    EXPECT_FALSE(ai().trafficlightctrl);
    EXPECT_EQ(light.ctrl->lastVehicle.get(), vehicle) << "the light remembers the vehicle that left it";
    RunSeconds(1);
    EXPECT_TRUE(light.ctrl->red);
    EXPECT_EQ(ai().topspeed, 50.f) << "it drives on although the light is still red";
}

// Says which of the three objects carry a light, and the name of the object whose light must be
// chosen.
struct FindCase {
    bool own, root, parent;
    const char* winner;
};

class LightFinding : public Braking, public ::testing::WithParamInterface<FindCase> {};

TEST_P(LightFinding, TheParentsLightWinsOverTheRootsAndTheRootsOverTheZonesOwn) {
    const FindCase& c = GetParam();
    // A chain of three, root above parent above zone, named like the winners in the table so that
    // the light found can be told by its object's name.
    SceneObject& root = engine.CreateObject("root");
    SceneObject& parent = engine.CreateObject("parent", &root.transform());
    SceneObject& zone = engine.CreateObject("own", &parent.transform());
    zone.tag = "TrafficLight";
    auto& box = zone.AddComponent<BoxCollider>();
    box.isTrigger = true;
    if (c.own)
        zone.AddComponent<TrafficLight>();
    if (c.root)
        root.AddComponent<TrafficLight>();
    if (c.parent)
        parent.AddComponent<TrafficLight>();
    ai().OnTriggerEnter(box);
    ASSERT_TRUE(ai().trafficlightctrl);
    EXPECT_EQ(ai().trafficlightctrl->gameObject().name, c.winner);
}

// The cases add lights one place at a time and then leave some out, so the order parent, root, own
// is checked with the lower ones both present and absent.
INSTANTIATE_TEST_SUITE_P(Places, LightFinding,
                         ::testing::Values(FindCase{true, false, false, "own"},
                                           FindCase{true, true, false, "root"},
                                           FindCase{true, true, true, "parent"},
                                           FindCase{false, true, true, "parent"},
                                           FindCase{true, false, true, "parent"}));

TEST_F(Braking, AZoneNotTaggedAsALightHandsNoLight) {
    Light light = LightWithZone();
    // The pole still has its light; taking the tag off the zone is enough to keep the vehicle from
    // looking for it.
    light.zone->gameObject().tag = "Untagged";
    ai().OnTriggerEnter(*light.zone);
    EXPECT_FALSE(ai().trafficlightctrl);
}

} // namespace
} // namespace kerbside::test
