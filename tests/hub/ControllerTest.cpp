/*
 * Checks the hub controller in its built scene: what is shown at the start, which hub counts as
 * the instance, and how its timed sequences and trips behave. The fixture's helpers press buttons,
 * drive and step frames, and the results are read from widgets, Refs and counts of logged events.
 * Sequences move on only as frames run, so the timing tests look just before and just after a
 * limit. The later tests clear references or destroy objects first and then run the same
 * operations, which must carry on with what is left.
 */
#include "ads/AdvertEvents.hpp"
#include "core/Image.hpp"
#include "core/Slider.hpp"
#include "core/Text.hpp"
#include "core/Time.hpp"
#include "physics/Physics.hpp"
#include "places/PassengerPlaceTables.hpp"
#include "scenes/HubBuilder.hpp"
#include "support/HubFixture.hpp"
#include "taxi/GetTaxiRequest.hpp"
#include "taxi/TaxiEvents.hpp"

#include <string>

namespace kerbside {
namespace {

class ControllerTest : public HubFixture {};

TEST_F(ControllerTest, TheSceneStartsWithOnlyTheRunningWidgetsShown) {
    Controller& h = hub();
    EXPECT_TRUE(Shown(h.requestButton));
    EXPECT_TRUE(Shown(h.pauseButton));
    EXPECT_TRUE(Shown(h.wallet.label));
    EXPECT_TRUE(Shown(h.openShopButton));
    struct Hidden {
        const char* name;
        bool shown;
    };
    // Shown is evaluated while this list is built, so the entries hold results and not widgets;
    // the name serves only the failure message.
    for (Hidden w : {Hidden{"cancelRequestBut", Shown(h.cancelRequestButton)},
                     Hidden{"arrow", Shown(h.arrow)},
                     Hidden{"shashka", Shown(h.roofSign)},
                     Hidden{"yashik", Shown(h.roofBox)},
                     Hidden{"spoiler", Shown(h.spoiler)},
                     Hidden{"goToTheGruz", Shown(h.goToPassengerText)},
                     Hidden{"deliverTheGruz", Shown(h.deliverPassengerText)},
                     Hidden{"nagrada", Shown(h.reward)},
                     Hidden{"moshUvelichena", Shown(h.powerRaisedText)},
                     Hidden{"continueBut", Shown(h.continueButton)},
                     Hidden{"exitToTheMainMenu", Shown(h.exitToTheMainMenu)},
                     Hidden{"typeUpravlen", Shown(h.controlTypeText)},
                     Hidden{"selectMobileType", Shown(h.selectMobileType)},
                     Hidden{"imageForPause", Shown(h.imageForPause)},
                     Hidden{"panelPocup", Shown(h.shopPanel)},
                     Hidden{"showVideo", Shown(h.showVideo)},
                     Hidden{"sliderForShowVid", Shown(h.videoOfferSlider)},
                     Hidden{"priceForPlace", Shown(h.priceForPlace)},
                     Hidden{"buyCoins", Shown(h.buyCoins)},
                     Hidden{"resetBallBut", Shown(h.resetBallButton)}}) {
        EXPECT_FALSE(w.shown) << w.name << " is shown at the start";
    }
    EXPECT_EQ(h.blackColorImage->color, Color::Clear());
    EXPECT_TRUE(h.blackColorImage->fullScreen);
    EXPECT_FALSE(h.blackColorImage->raycastTarget) << "a clear overlay must not block the controls";
    EXPECT_EQ(h.imageForPause->fillMethod, Image::FillMethod::Vertical);
    EXPECT_TRUE(h.advertsOn);
    EXPECT_EQ(h.passengerPositions.size(), PassengerPlaceTables::Positions().size());
    // A place is one index into both tables, so their lengths have to agree.
    EXPECT_EQ(h.passengerRotations.size(), h.passengerPositions.size());
}

TEST_F(ControllerTest, StartIgnoresCollisionsBetweenLayersEightAndNineAndShowsTheCoins) {
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_EQ(hub().wallet.label->text, std::to_string(hub().wallet.coins()));
}

TEST_F(ControllerTest, ASecondHubInTheSceneRemovesItsOwnComponentOnly) {
    Controller* first = &hub();
    SceneObject& other = engine->CreateObject("SecondHub");
    // The first hub already holds Controller::I, so the newcomer gives way. It removes just its
    // component, and the object that carried it stays alive.
    other.AddComponent<Controller>();
    Frame();
    EXPECT_EQ(Controller::I.get(), first);
    EXPECT_TRUE(other.IsAlive());
    EXPECT_EQ(other.GetComponent<Controller>(), nullptr);
}

TEST_F(ControllerTest, TheNextScenesHubTakesOverFromADestroyedOne) {
    // Loading the scene destroys this hub, which the Ref then shows by testing false. A destroyed
    // instance must not count as present, or the new hub would take itself for a second one and be
    // removed.
    Ref<Controller> old = Controller::I;
    engine->LoadSceneNow(kHubScene);
    EXPECT_FALSE(old);
    ASSERT_TRUE(Controller::I);
    EXPECT_EQ(Controller::I.get(), engine->FindComponent<Controller>())
        << "the new scene's hub is the instance";
}

TEST_F(ControllerTest, AHiddenArrowIsNotTurned) {
    TakeRequest();
    ASSERT_TRUE(hub().passengerMarker);
    hub().arrow->SetActive(false);
    Quaternion before = hub().tr->transform().rotation();
    // Shifting the marker by 40 on x and z gives the arrow a new direction to follow; if nothing
    // had moved, an unchanged rotation would prove nothing.
    hub().passengerMarker->transform().SetPosition(hub().passengerMarker->transform().position() +
                                                   Vector3{40, 0, 40});
    RunFor(0.1);
    EXPECT_EQ(hub().tr->transform().rotation(), before);
}

// The argument handed to WaitingFor, and whether the power notice is hidden once the wait is over.
struct WaitingCase {
    float x;
    bool hides;
};

class WaitingForTest : public HubFixture, public testing::WithParamInterface<WaitingCase> {};

TEST_P(WaitingForTest, HidesThePowerNoticeAfterFiveSecondsOnlyForOne) {
    hub().powerRaisedText->gameObject().SetActive(true);
    // The car starts it on its own component.
    hub().rb->StartSequence(hub().WaitingFor(GetParam().x));
    // Runs 299 frames, after which the notice must still be there. The single Frame below is the
    // 300th and completes the five seconds at 60 frames per second.
    for (int i = 1; i < 300; ++i)
        Frame();
    EXPECT_TRUE(Shown(hub().powerRaisedText));
    Frame();
    EXPECT_EQ(Shown(hub().powerRaisedText), !GetParam().hides);
}

// Both 0 and 2 leave the notice alone, so the argument is compared with exactly 1.
INSTANTIATE_TEST_SUITE_P(Arguments, WaitingForTest,
                         testing::Values(WaitingCase{1, true}, WaitingCase{0, false}, WaitingCase{2, false}));

TEST_F(ControllerTest, WaitingForOutlivingItsHubDoesNothing) {
    hub().powerRaisedText->gameObject().SetActive(true);
    // The sequence runs on another component, so destroying the hub does not stop it. When it
    // resumes it has to notice that its hub is gone.
    hub().rb->StartSequence(hub().WaitingFor(1));
    // Taken before the hub is destroyed, because the notice cannot be reached through the hub
    // afterwards.
    Ref<Text> notice = hub().powerRaisedText;
    Object::Destroy(&hub());
    RunFor(5.5);
    EXPECT_TRUE(Shown(notice));
}

TEST_F(ControllerTest, TheHubsCountdownDrainsAtThreeTenthsPerSecondWithoutShowingTheButton) {
    // This countdown is separate from the one in CityButtons: it takes 0.3 per second instead of
    // 0.2 and does not show the button. One second leaves 0.7, and the slider is empty after about
    // 3.33 seconds.
    hub().OfferRewardedVideo();
    EXPECT_TRUE(Shown(hub().videoOfferSlider));
    EXPECT_FALSE(Shown(hub().showVideo));
    EXPECT_LT(hub().videoOfferSlider->value, 1) << "the first subtraction happens at once";
    RunFor(1);
    EXPECT_NEAR(hub().videoOfferSlider->value, 0.7f, 0.011f);
    // Shown by hand so that the end of the countdown has a button to hide.
    hub().showVideo->gameObject().SetActive(true);
    // The checks stand at 3.2 and 3.4 seconds, on either side of the end at about 3.33.
    RunFor(2.2);
    EXPECT_TRUE(Shown(hub().videoOfferSlider));
    RunFor(0.2);
    EXPECT_FALSE(Shown(hub().videoOfferSlider));
    EXPECT_FALSE(Shown(hub().showVideo));
}

// The scene may leave any widget empty, or a widget may be gone: the hub's operations then do what
// they still can and nothing else.
TEST_F(ControllerTest, OperationsOnMissingWidgetsDoNothing) {
    Controller& h = hub();
    h.closeShopButton.reset();
    h.imageForPause.reset();
    h.pauseButton.reset();
    h.shopPanel.reset();
    h.controlTypeText.reset();
    h.selectMobileType.reset();
    h.continueButton.reset();
    h.exitToTheMainMenu.reset();
    h.videoOfferSlider.reset();
    h.showVideo.reset();
    h.powerRaisedText.reset();
    h.tr.reset();
    h.Pause();
    RunFor(0.1);
    EXPECT_EQ(Time::timeScale(), 0) << "without a curtain the pause takes hold at once";
    h.Continue();
    EXPECT_EQ(Time::timeScale(), 1);
    h.OfferRewardedVideo();
    h.rb->StartSequence(h.WaitingFor(1));
    TakeRequest();
    // Six seconds outlast the five-second wait, so the sequence reaches the point where it would
    // hide the missing notice.
    RunFor(6);
    EXPECT_TRUE(hub().passengerMarker) << "the trip goes on without the widgets";
}

TEST_F(ControllerTest, ARequestWithoutTheCarPlacesNoPassenger) {
    // Without the car there is nothing to place a passenger for, and without the black overlay
    // there is no fade to lean on. The request still has to finish: it reports the failure once
    // and leaves the cancel button up, so the player can get out of it.
    hub().rb.reset();
    hub().blackColorImage.reset();
    Press(hub().requestButton);
    RunFor(1);
    EXPECT_EQ(Count(TaxiEvents::kPassengerNotPlaced.Name()), 1);
    EXPECT_FALSE(hub().passengerMarker);
    EXPECT_TRUE(Shown(hub().cancelRequestButton));
}

TEST_F(ControllerTest, ATripWithoutAdvertComponentsStillRunsToTheEnd) {
    RunFor(1.5); // an interstitial would be ready by now
    hub().interstitials = nullptr;
    hub().cityButtons.reset();
    PickUpPassenger();
    EXPECT_EQ(Count(AdvertEvents::kInterstitial.Name()), 0);
    ASSERT_TRUE(hub().destination);
    DriveInto(hub().destination);
    EXPECT_EQ(Count(TaxiEvents::kDelivery.Name()), 1);
    ASSERT_TRUE(RunUntil([this] { return Shown(hub().requestButton); }, 3));
    EXPECT_FALSE(Shown(hub().showVideo));
    // The first trip ended in a delivery and this one is cancelled, so both ways of ending run
    // without the advert components, and the interstitial count must still be zero after them.
    Press(hub().requestButton);
    RunFor(1.5);
    Press(hub().cancelRequestButton);
    EXPECT_EQ(Count(TaxiEvents::kCancel.Name()), 1);
    EXPECT_EQ(Count(AdvertEvents::kInterstitial.Name()), 0);
}

TEST_F(ControllerTest, AMarkerDestroyedUnderneathIsNotReferredTo) {
    TakeRequest();
    ASSERT_TRUE(hub().passengerMarker);
    // Destroys the marker without telling the hub. The hub's Ref then tests false, cancelling has
    // to work with no marker to remove, and the next request must create a new one.
    Object::Destroy(hub().passengerMarker.get());
    RunFor(0.1);
    EXPECT_FALSE(hub().passengerMarker);
    Press(hub().cancelRequestButton);
    ASSERT_TRUE(RunUntil([this] { return Shown(hub().requestButton); }, 8));
    TakeRequest();
    EXPECT_TRUE(hub().passengerMarker);
}

} // namespace
} // namespace kerbside
