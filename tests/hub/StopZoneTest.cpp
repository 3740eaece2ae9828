/*
 * Tests two trigger zones that HubBuilder adds to the city: one that stops the car for a moment,
 * and one that decides whether the button for bringing the ball back can be pressed. Each fixture
 * builds its zone after the base setup, and the tests then move the car or another body in and
 * out. Frames must run after each move, since entering and leaving are noticed by the running
 * engine and not by the move itself.
 */
#include "hub/StopZone.hpp"
#include "core/Text.hpp"
#include "hub/ResetBall.hpp"
#include "physics/BoxCollider.hpp"
#include "scenes/HubBuilder.hpp"
#include "support/HubFixture.hpp"

namespace kerbside {
namespace {

constexpr Vector3 kZone{700, 0.5f, 200};

class StopZoneTest : public HubFixture {
  protected:
    void SetUp() override {
        HubFixture::SetUp();
        stop = HubBuilder::BuildStopZone(*engine, kZone, {8, 3, 8});
        Frame();
    }
    bool CarFrozen() const { return hub().rb->constraints() == RigidbodyConstraints::FreezeAll; }

    Ref<StopZone> stop;
};

TEST_F(StopZoneTest, EnteringHoldsTheCarForThreeTenthsOfASecondAndShowsTheStop) {
    ASSERT_FALSE(Shown(stop->stopImages));
    MoveCarTo(kZone);
    // Waits for the entry to be noticed; the frame in which the car is first seen frozen is frame
    // 0 of the count below.
    ASSERT_TRUE(RunUntil([this] { return CarFrozen(); }, 0.1));
    EXPECT_TRUE(Shown(stop->stopImages));
    EXPECT_TRUE(Shown(stop->stopNotice));
    // At 1/60 s a frame, 0.3 s is 18 frames: the car must be held through frames 1 to 17 and be
    // free after the 18th.
    for (int i = 1; i < 18; ++i) {
        Frame();
        ASSERT_TRUE(CarFrozen()) << "released " << i << " frames after entering";
    }
    Frame();
    EXPECT_FALSE(CarFrozen());
    EXPECT_TRUE(Shown(stop->stopImages)) << "the picture stays while the car is inside";
}

TEST_F(StopZoneTest, LeavingHidesThePictureAndTheNotice) {
    MoveCarTo(kZone);
    // Longer than the 0.3 s hold, so the car is already free when it is moved out.
    RunFor(0.5);
    MoveCarTo(kZone + Vector3{40, 0, 0});
    RunFor(0.1);
    EXPECT_FALSE(Shown(stop->stopImages));
    EXPECT_FALSE(Shown(stop->stopNotice));
}

TEST_F(StopZoneTest, OtherCollidersAreIgnored) {
    SceneObject& other = engine->CreateObject("TrafficCar");
    other.tag = "AIVehicle";
    // With gravity off the body stays at the zone's centre for the whole run, so it is the zone
    // that ignores it.
    other.AddComponent<Rigidbody>().useGravity = false;
    other.AddComponent<BoxCollider>().size = {2, 1.5f, 4};
    other.transform().SetPosition(kZone);
    RunFor(0.2);
    EXPECT_FALSE(Shown(stop->stopImages));
    EXPECT_FALSE(CarFrozen());
}

TEST_F(StopZoneTest, TheStopsHoldAndAFadesHoldAreNotCoordinated) {
    // The request's fade freezes the car as well, through the same constraints. No one counts the
    // holds, so the stop's release 0.3 s after entry also ends the fade's, and 0.4 s is just past
    // that moment.
    Press(hub().requestButton);
    ASSERT_TRUE(CarFrozen());
    MoveCarTo(kZone);
    RunFor(0.4);
    EXPECT_FALSE(CarFrozen()) << "the stop's release frees the car in the middle of the fade";
}

constexpr Vector3 kResetZone{719.42f, 1, 470};

class ResetBallTest : public HubFixture {
  protected:
    void SetUp() override {
        HubFixture::SetUp();
        reset = HubBuilder::BuildBallAndResetZone(*engine, hub(), kResetZone, {10, 4, 10});
        // The ball and its button are switched on here so that every test starts with both in
        // play.
        hub().ball->SetActive(true);
        hub().resetBallButton->gameObject().SetActive(true);
        Frame();
    }
    // The body starts at a height of 50, far above the 4 units high zone, and without gravity it
    // stays there until a test moves it.
    SceneObject& AddBody(const char* name) {
        SceneObject& body = engine->CreateObject(name);
        body.AddComponent<Rigidbody>().useGravity = false;
        body.AddComponent<BoxCollider>().size = {1, 1, 1};
        body.transform().SetPosition({0, 50, 0});
        return body;
    }
    // Reads whether the button can be pressed, not whether it is on screen.
    bool Offered() const { return hub().resetBallButton->interactable; }

    Ref<ResetBall> reset;
};

TEST_F(ResetBallTest, TheButtonPutsTheBallHomeAtRest) {
    SceneObject& ball = *hub().ball;
    ball.transform().SetPosition({650, 1, 520});
    RunFor(0.05);
    // Set after the frames have run, so the ball is still moving at the press and the zero
    // velocity below comes from the reset.
    ball.GetComponent<Rigidbody>()->SetVelocity({5, 0, 3});
    Press(hub().resetBallButton);
    EXPECT_EQ(ball.transform().position(), ResetBall::kBallHome);
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    EXPECT_EQ(body.constraints(), RigidbodyConstraints::None);
    EXPECT_EQ(body.velocity(), Vector3::zero()) << "freezing stopped it before it was let go";
}

TEST_F(ResetBallTest, SomethingOtherThanTheBallInTheZoneSwitchesTheButtonOff) {
    MoveCarTo(kResetZone);
    RunFor(0.1);
    EXPECT_FALSE(Offered());
    // 40 units away is well clear of a zone 10 units deep, so the car has left it.
    MoveCarTo(kResetZone + Vector3{0, 0, -40});
    RunFor(0.1);
    EXPECT_TRUE(Offered());
}

TEST_F(ResetBallTest, TheBallItselfDoesNotSwitchTheButton) {
    hub().ball->transform().SetPosition(kResetZone);
    RunFor(0.1);
    EXPECT_TRUE(Offered());
    // Leaving is tried as well as entering, as either could touch the button.
    hub().ball->transform().SetPosition(kResetZone + Vector3{0, 0, -40});
    RunFor(0.1);
    EXPECT_TRUE(Offered());
}

TEST_F(ResetBallTest, TheFirstOfTwoToLeaveSwitchesTheButtonBackOn) {
    SceneObject& box = AddBody("Crate");
    MoveCarTo(kResetZone);
    // 3 units off the centre is inside the zone, whose half width is 5, so the car and the crate
    // are in it together.
    box.transform().SetPosition(kResetZone + Vector3{3, 0, 3});
    RunFor(0.1);
    EXPECT_FALSE(Offered());
    // The crate's leaving is enough: the zone does not keep count of who is still inside.
    box.transform().SetPosition({0, 50, 0});
    RunFor(0.1);
    EXPECT_TRUE(Offered()) << "even with the car still inside";
}

TEST_F(ResetBallTest, ResetWithoutABallDoesNothing) {
    // This reference is taken before the hub's own is cleared, so the ball's position can still be
    // read at the end.
    Ref<SceneObject> ball = hub().ball;
    ball->SetActive(false);
    ball->transform().SetPosition({650, 1, 520});
    hub().ball.reset();
    reset->ResetBallMet();
    EXPECT_EQ(ball->transform().position(), (Vector3{650, 1, 520}));
}

} // namespace
} // namespace kerbside
