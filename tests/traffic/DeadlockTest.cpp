#include <gtest/gtest.h>

#include "TrafficFixture.hpp"
#include "traffic/TrafficEvents.hpp"
#include "traffic/TrafficLight.hpp"
#include "traffic/TrafficStats.hpp"

#include <ostream>
#include <string>

namespace kerbside::test {
namespace {

// The standstill the city's traffic must never reach outside a red light, in seconds.
constexpr double kLongestStandstill = 15;
// Both hold each other by then, and nothing has been done about it yet.
constexpr double kSeenHolding = 2.5;

// A bus and a car that have come to brake for each other, as seen in the city, each heading for a
// node far beyond the other.
struct Meeting {
    const char* name;
    Vector3 busAt;
    float busHeading;
    Vector3 busTurn; // the bus's first node; zero: it drives straight for busAway
    Vector3 busAway;
    Vector3 carAt;
    float carHeading;
    Vector3 carAway;
};

const Meeting kMeetings[] = {
    // Turning left across the oncoming lane, the bus has swung its nose in front of an oncoming
    // car: 8.2 m apart, each one's sensor on the other.
    {"BusTurningAcrossTheOncomingLane",
     {0, 0, 0},
     75,
     {8.7f, 0, 4.9f},
     {12, 0, 80},
     {7.6f, 0, 3.0f},
     270,
     {-80, 0, 3.0f}},
    // Nose to nose, half a lane apart.
    {"NoseToNose", {0, 0, 0}, 265, {}, {-80, 0, 0}, {-6.4f, 0, -1.7f}, 105, {80, 0, -4}},
};

void PrintTo(const Meeting& meeting, std::ostream* os) {
    *os << meeting.name;
}

std::string NameOf(const ::testing::TestParamInfo<Meeting>& info) {
    return info.param.name;
}

class Deadlock : public TrafficFixture, public ::testing::WithParamInterface<Meeting> {
  protected:
    void SetUp() override {
        TrafficFixture::SetUp();
        Ground();
        const Meeting& m = GetParam();
        bus = &Vehicle(m.busAt, m.busHeading, TrafficVehicleBuilder::Bus());
        car = &Vehicle(m.carAt, m.carHeading, TrafficVehicleBuilder::Car());
        SceneObject& busAway = Node(m.busAway, "BusAway");
        if (m.busTurn == Vector3{}) {
            AiOf(*bus).TargetNode = busAway;
        } else {
            SceneObject& turn = Node(m.busTurn, "BusTurn");
            NodeOf(turn).NextNode = busAway;
            AiOf(*bus).TargetNode = turn;
        }
        AiOf(*car).TargetNode = Node(m.carAway, "CarAway");
    }
    bool BrakesFor(SceneObject& vehicle, SceneObject& other) {
        TrafficVehicle& ai = AiOf(vehicle);
        return ai.TriggerObjectBraking && ai.TriggerObject &&
               ai.TriggerObject->GetComponentInParent<TrafficVehicle>() == &AiOf(other);
    }
    void ExpectHoldingEachOther() {
        ASSERT_TRUE(BrakesFor(*bus, *car));
        ASSERT_TRUE(BrakesFor(*car, *bus));
        ASSERT_LT(AiOf(*bus).currentspeed, 1.f);
        ASSERT_LT(AiOf(*car).currentspeed, 1.f);
    }
    // Each has come at least 20 m nearer the node it heads for.
    void ExpectBothDrivenOn() {
        const Meeting& m = GetParam();
        EXPECT_LT(Vector3::Distance(bus->transform().position(), m.busAway),
                  Vector3::Distance(m.busAt, m.busAway) - 20);
        EXPECT_LT(Vector3::Distance(car->transform().position(), m.carAway),
                  Vector3::Distance(m.carAt, m.carAway) - 20);
    }

    SceneObject* bus = nullptr;
    SceneObject* car = nullptr;
};

TEST_P(Deadlock, TwoVehiclesHoldingEachOtherGetGoingWellWithinTheLimit) {
    RunSeconds(kSeenHolding);
    ExpectHoldingEachOther();
    RunSeconds(kLongestStandstill - kSeenHolding);
    ExpectBothDrivenOn();
    EXPECT_LT(TrafficStats::Current().longestStandstillSeconds, kLongestStandstill);
    EXPECT_GT(TrafficStats::Current().longestStandstillSeconds, kSeenHolding) << "they did stand for a while";
    EXPECT_GE(Count(TrafficEvents::kDeadlock.Name()), 1);
    EXPECT_EQ(TrafficStats::Current().deadlocksBroken, Count(TrafficEvents::kDeadlock.Name()));
}

// With the car stopped at its light, the two holding each other are a queue at the light.
class DeadlockAtARedLight : public Deadlock {};

TEST_P(DeadlockAtARedLight, TheVehicleAtTheLightIsNotLetGoAndBothGoOnceItIsGreen) {
    SceneObject& pole = engine.CreateObject("Light");
    auto& light = pole.AddComponent<TrafficLight>();
    AiOf(*car).trafficlightctrl = light;
    RunSeconds(kSeenHolding);
    ExpectHoldingEachOther();
    ASSERT_TRUE(AiOf(*car).Stop) << "the car waits at its red light";
    const Vector3 busAt = bus->transform().position(), carAt = car->transform().position();
    TrafficStats::Current().Reset(); // the first frame, before the light was read, stood still

    RunSeconds(30);
    EXPECT_LT(Vector3::Distance(car->transform().position(), carAt), 0.5f);
    EXPECT_LT(Vector3::Distance(bus->transform().position(), busAt), 0.5f);
    EXPECT_TRUE(AiOf(*car).Stop);
    EXPECT_EQ(Count(TrafficEvents::kDeadlock.Name()), 0);
    EXPECT_EQ(TrafficStats::Current().longestStandstillSeconds, 0)
        << "waiting for a red light is no standstill";

    light.simulate = true;
    light.slowdowntime = 60;
    RunSeconds(kLongestStandstill);
    ExpectBothDrivenOn();
    EXPECT_LT(TrafficStats::Current().longestStandstillSeconds, kLongestStandstill);
}

INSTANTIATE_TEST_SUITE_P(AsSeenInTheCity, Deadlock, ::testing::ValuesIn(kMeetings), NameOf);
INSTANTIATE_TEST_SUITE_P(AsSeenInTheCity, DeadlockAtARedLight, ::testing::Values(kMeetings[0]), NameOf);

} // namespace
} // namespace kerbside::test
