#include <gtest/gtest.h>

#include "core/Button.hpp"
#include "core/Input.hpp"
#include "core/Quaternion.hpp"
#include "core/Text.hpp"
#include "hub/Controller.hpp"
#include "physics/Rigidbody.hpp"
#include "scenes/BackOnTheRoad.hpp"
#include "scenes/CityScene.hpp"
#include "scenes/StreetGraph.hpp"
#include "services/KeyBindings.hpp"
#include "services/PadBindings.hpp"
#include "support/HeadlessCityFixture.hpp"

#include <cmath>

namespace kerbside {
namespace {

constexpr double kFrame = 1.0 / 60;

class BackOnTheRoadInTheCity : public HeadlessCityFixture<> {
  protected:
    void SetUp() override {
        HeadlessCityFixture::SetUp();
        back = engine->FindComponent<BackOnTheRoad>();
        ASSERT_NE(back, nullptr);
        car = back->car.get();
        ASSERT_NE(car, nullptr);
        Run(1); // settled on its springs
    }
    void Run(double seconds) {
        for (long i = 0; i < std::lround(seconds / kFrame); ++i)
            engine->Frame(kFrame);
    }
    void Press() {
        Input::SetButton(BackOnTheRoad::kButton, true);
        engine->Frame(kFrame);
        Input::SetButton(BackOnTheRoad::kButton, false);
    }
    bool HintShown() { return back->hint && back->hint->gameObject().activeInHierarchy(); }
    static float Flat(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

    BackOnTheRoad* back = nullptr;
    Rigidbody* car = nullptr;
};

// Held against something it cannot move (here: held still), throttle down.
TEST_F(BackOnTheRoadInTheCity, ThreeSecondsOfThrottleGoingNowhereShowTheHintWithTheKey) {
    car->SetConstraints(RigidbodyConstraints::FreezeAll);
    Input::drive().SetPedal(1);
    Run(BackOnTheRoad::kStuckSeconds - 0.1);
    EXPECT_FALSE(HintShown());
    EXPECT_GT(back->stuckSeconds(), BackOnTheRoad::kStuckSeconds - 0.2);
    Run(0.2);
    ASSERT_TRUE(HintShown());
    const int key = KeyBindings::Current().keys[KeyBindings::BackOnRoad];
    EXPECT_EQ(KeyBindings().keys[KeyBindings::BackOnRoad], 21) << "R by default";
    EXPECT_NE(back->hint->text.find(KeyBindings::KeyName(key)), std::string::npos) << back->hint->text;

    Input::drive().SetPedal(0); // let go: not stuck, only standing
    Run(0.1);
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(back->stuckSeconds(), 0);
}

TEST_F(BackOnTheRoadInTheCity, ThrottleWithTheCarMovingIsNotStuck) {
    Input::drive().SetPedal(1);
    Run(4);
    EXPECT_LT(back->stuckSeconds(), 0.5);
    EXPECT_FALSE(HintShown());
}

// Shuddering on the spot (pressed between a tree and a facade) is no progress, however fast the
// body shakes.
TEST_F(BackOnTheRoadInTheCity, ShakingOnTheSpotWithTheThrottleHeldIsStuck) {
    const Vector3 at = car->transform().position();
    Input::drive().SetPedal(1);
    for (int i = 0; i < 200; ++i) {
        car->transform().SetPosition(at + Vector3{(i % 2) ? 0.3f : -0.3f, 0, 0});
        car->SetVelocity({(i % 2) ? 1.5f : -1.5f, 0, 0});
        engine->Frame(kFrame);
    }
    EXPECT_GT(back->stuckSeconds(), BackOnTheRoad::kStuckSeconds);
    EXPECT_TRUE(HintShown());
}

// Off the road, turned across it: the key sets it on the nearest lane that runs about the way it
// faced, at rest, facing along the lane.
TEST_F(BackOnTheRoadInTheCity, TheKeyPutsTheCarOnTheNearestLaneAtRest) {
    const Vector3 start = car->transform().position();
    const float startHeading = car->transform().eulerAngles().y;
    const Vector3 offRoad = start + Quaternion::Euler(0, startHeading + 90, 0) * Vector3{0, 0, 5};
    car->transform().SetPosition(offRoad + Vector3{0, 0.3f, 0});
    car->transform().SetRotation(Quaternion::Euler(0, startHeading + 60, 0));
    car->SetVelocity({});
    Run(0.3);
    const float heading = car->transform().eulerAngles().y;
    StreetGraph graph(CityScene::Layout(), {0});
    auto lane = graph.NearestLane(car->transform().position(), heading);
    ASSERT_TRUE(lane);

    Press();
    Run(BackOnTheRoad::kFadeSeconds * 2 + 0.5);
    EXPECT_FALSE(back->isPuttingBack());
    EXPECT_LT(Flat(car->transform().position() - lane->point), 0.5f);
    const Vector3 along = graph.Lanes()[lane->lane].direction;
    EXPECT_GT(Vector3::Dot(car->transform().forward(), along.normalized()), std::cos(5 * 3.14159265f / 180));
    EXPECT_LT(car->velocity().magnitude(), 0.3f);
}

// The pause menu's button goes back to the play and puts the car back; the pad's Back is the
// default for it, as R is on the keyboard.
TEST_F(BackOnTheRoadInTheCity, ThePauseMenusButtonPutsTheCarBackToo) {
    EXPECT_EQ(PadBindings().controls[PadBindings::BackOnRoad], PadBindings::Back);
    const Vector3 start = car->transform().position();
    car->transform().SetPosition(start + car->transform().right() * 5 + Vector3{0, 0.3f, 0});
    Run(0.3);
    SceneObject* button = nullptr;
    for (Button* b : engine->FindComponents<Button>(true))
        if (b->gameObject().name == "BackOnTheRoadButton")
            button = &b->gameObject();
    ASSERT_NE(button, nullptr);
    Controller::I->Pause();
    Run(1);
    ASSERT_TRUE(button->activeInHierarchy()) << "shown with the pause menu";
    button->GetComponent<Button>()->onClick();
    Run(2);
    EXPECT_FALSE(button->activeInHierarchy());
    EXPECT_LT(Flat(car->transform().position() - start), 1.5f) << "back in its lane";
}

// With a passenger waiting behind it down the street, the car is put on the lane that leads there,
// facing the passenger, not the way it stood.
TEST_F(BackOnTheRoadInTheCity, WithATripOnTheCarFacesAlongTheRoute) {
    Controller& hub = *Controller::I;
    const Vector3 at = car->transform().position();
    const Vector3 forward = car->transform().forward();
    SceneObject& marker = engine->CreateObject("Passenger");
    marker.transform().SetPosition(at - forward * 60);
    hub.passengerMarker = marker;
    hub.trip.phase = Trip::Phase::kToPassenger;

    auto place = back->PlaceFor(at, car->transform().eulerAngles().y);
    ASSERT_TRUE(place);
    const Vector3 facing = Quaternion::Euler(0, place->heading, 0) * Vector3::forward();
    EXPECT_LT(Vector3::Dot(facing, forward), -0.9f) << "turned round, towards the passenger";
    EXPECT_LT(Flat(place->position - at), 8.f) << "on the street it stood in";

    hub.passengerMarker.reset();
    auto plain = back->PlaceFor(at, car->transform().eulerAngles().y);
    ASSERT_TRUE(plain);
    EXPECT_GT(Vector3::Dot(Quaternion::Euler(0, plain->heading, 0) * Vector3::forward(), forward), 0.9f)
        << "with no trip, the way it faced";
}

} // namespace
} // namespace kerbside
