/*
 * Runs the hub scene with a local advert service and checks when an interstitial is loaded, shown,
 * replaced and destroyed. The tests drive the scene by pick-ups, button presses or direct calls,
 * then compare three views of the result: the card on screen, the logged interstitial event with
 * its "shown" value, and the service's own counts. An advert becomes ready only after its loading
 * time has been run through, so tests that expect a card let it load first.
 */
#include "ads/Interstitials.hpp"
#include "ads/AdvertEvents.hpp"
#include "core/AdvertCard.hpp"
#include "services/OperatorSettings.hpp"
#include "support/HubFixture.hpp"

#include <string>
#include <variant>

namespace kerbside {
namespace {

class InterstitialsTest : public HubFixture {
  protected:
    // The cast to a reference throws if the scene holds another implementation, so wrong wiring
    // fails the test at once.
    Interstitials& Adverts() const { return dynamic_cast<Interstitials&>(*hub().interstitials); }
    // False means either that the last request showed nothing or that no request was logged; a
    // test that must tell these apart also checks the event count.
    bool LastInterstitialShown() const {
        const EventLog::Event* e = Last(AdvertEvents::kInterstitial.Name());
        return e && std::get<bool>(*e->Find("shown"));
    }
    // Runs until the scene's advert has had time to load.
    void LetTheAdvertLoad() { RunFor(adverts.loadSeconds + 0.1); }
};

TEST_F(InterstitialsTest, TheSceneStartInitialisesTheServiceAndLoadsOneInterstitial) {
    EXPECT_EQ(Adverts().appID, OperatorSettings::Current().interstitialApplicationId);
    EXPECT_EQ(Adverts().interstitialAdID, OperatorSettings::Current().interstitialAdvertUnitId);
    EXPECT_TRUE(adverts.initialised());
    EXPECT_EQ(adverts.applicationId(), Adverts().appID);
    EXPECT_EQ(adverts.AdvertUnitOf(Adverts().interstitialAd), Adverts().interstitialAdID);
    EXPECT_EQ(adverts.loadsStarted(), 1);
    EXPECT_EQ(adverts.HandlerCount(Adverts().interstitialAd), 3);
    // No loading time has been run yet, so the load has been started but cannot be finished.
    EXPECT_FALSE(adverts.IsLoaded(Adverts().interstitialAd));
    LetTheAdvertLoad();
    EXPECT_TRUE(adverts.IsLoaded(Adverts().interstitialAd));
}

TEST_F(InterstitialsTest, ThePickUpShowsAnInterstitialAtFullBlack) {
    LetTheAdvertLoad();
    closeAdverts = false;
    TakeRequest();
    ASSERT_TRUE(hub().passengerMarker);
    DriveInto(hub().passengerMarker);
    // Driving in only starts the fade; the card is waited for in the next step.
    EXPECT_FALSE(AdvertCard::showing()) << "not before the screen is dark";
    ASSERT_TRUE(RunUntil([] { return AdvertCard::showing(); }, 1));
    EXPECT_TRUE(Shown(hub().roofBox)) << "shown at full black of the pick-up fade";
    EXPECT_EQ(AdvertCard::current().kind, AdvertCard::Kind::Interstitial);
    EXPECT_TRUE(LastInterstitialShown());
    EXPECT_EQ(adverts.timesShown(), 1);
}

TEST_F(InterstitialsTest, ACancelShowsAnInterstitialFirstThing) {
    LetTheAdvertLoad();
    TakeRequest();
    Press(hub().cancelRequestButton);
    EXPECT_TRUE(AdvertCard::showing());
    EXPECT_TRUE(LastInterstitialShown());
}

TEST_F(InterstitialsTest, WithAdvertsOffNothingIsAskedFor) {
    // The advert is made ready first, so that its absence later can only come from the switch and
    // not from an unfinished load.
    LetTheAdvertLoad();
    hub().advertsOn = false;
    PickUpPassenger();
    Press(hub().cancelRequestButton);
    // No event at all, rather than one with "shown" false: the service is not even asked.
    EXPECT_EQ(Count(AdvertEvents::kInterstitial.Name()), 0);
    EXPECT_FALSE(AdvertCard::showing());
    EXPECT_EQ(adverts.timesShown(), 0);
}

// A request that comes too early is still logged, with "shown" false, but it must neither swap the
// handle nor start a second load.
TEST_F(InterstitialsTest, AskingBeforeTheAdvertIsLoadedShowsNothingAndChangesNothing) {
    auto ad = Adverts().interstitialAd;
    Adverts().ShowInterstitialAd();
    EXPECT_FALSE(AdvertCard::showing());
    EXPECT_EQ(Count(AdvertEvents::kInterstitial.Name()), 1);
    EXPECT_FALSE(LastInterstitialShown());
    EXPECT_EQ(Adverts().interstitialAd, ad);
    EXPECT_EQ(adverts.loadsStarted(), 1);
}

TEST_F(InterstitialsTest, ClosingTheAdvertRequestsAFreshOneWithFreshHandlers) {
    LetTheAdvertLoad();
    auto first = Adverts().interstitialAd;
    Adverts().ShowInterstitialAd();
    ASSERT_TRUE(AdvertCard::showing());
    // The card refuses to close before this much time has passed on it.
    AdvertCard::Advance(adverts.closableAfterSeconds);
    ASSERT_TRUE(AdvertCard::Close());

    auto second = Adverts().interstitialAd;
    EXPECT_NE(second, first);
    EXPECT_TRUE(adverts.Exists(first)) << "the closed one is replaced, not destroyed";
    // The handlers move to the new advert: the first goes from three to none, and the second gets
    // three of its own.
    EXPECT_EQ(adverts.HandlerCount(first), 0);
    EXPECT_EQ(adverts.HandlerCount(second), 3);
    // One load from the scene start and one from the close.
    EXPECT_EQ(adverts.loadsStarted(), 2);
    EXPECT_FALSE(adverts.IsLoaded(second));
    LetTheAdvertLoad();
    EXPECT_TRUE(adverts.IsLoaded(second));
    Adverts().ShowInterstitialAd();
    EXPECT_TRUE(AdvertCard::showing()) << "ready again by the next moment";
}

TEST_F(InterstitialsTest, AFailedLoadLeavesTheSceneWithoutInterstitials) {
    adverts.failLoads = true;
    // The fixture's scene has already started its load, so the scene is loaded again to make a
    // load that fails.
    engine->LoadSceneNow(kHubScene);
    Frame();
    LetTheAdvertLoad();
    PickUpPassenger();
    EXPECT_FALSE(AdvertCard::showing());
    ASSERT_GE(Count(AdvertEvents::kInterstitial.Name()), 1);
    EXPECT_FALSE(LastInterstitialShown());
    EXPECT_EQ(adverts.timesShown(), 0);
}

TEST_F(InterstitialsTest, TheScenesEndDestroysTheInterstitial) {
    // The handle is kept beforehand, because the component that holds it goes with the scene.
    auto ad = Adverts().interstitialAd;
    engine->LoadSceneNow(0);
    EXPECT_FALSE(adverts.Exists(ad));
}

TEST_F(InterstitialsTest, DestroyInterstitialAdReleasesIt) {
    auto ad = Adverts().interstitialAd;
    Adverts().DestroyInterstitialAd();
    EXPECT_FALSE(adverts.Exists(ad));
    // Waiting out the loading time shows that the released advert does not become ready later.
    LetTheAdvertLoad();
    Adverts().ShowInterstitialAd();
    EXPECT_FALSE(AdvertCard::showing());
}

TEST_F(InterstitialsTest, WithoutOperatorIdentifiersTheServiceStaysOffAndSaysSoOnce) {
    // A new service is needed because the fixture's one is already initialised.
    LocalInterstitialService fresh;
    InterstitialService::Install(&fresh);
    OperatorSettings::Reset();
    logLines.clear();
    engine->LoadSceneNow(kHubScene);
    Frame();
    // The second scene start would repeat the message if it were written per scene rather than
    // once.
    engine->LoadSceneNow(kHubScene);
    Frame();
    EXPECT_FALSE(fresh.initialised());
    EXPECT_EQ(fresh.liveAdCount(), 0);
    int lines = 0;
    for (const auto& line : logLines)
        if (line.find("interstitial adverts are off") != std::string::npos)
            ++lines;
    EXPECT_EQ(lines, 1);
    LetTheAdvertLoad();
    Adverts().ShowInterstitialAd();
    EXPECT_FALSE(LastInterstitialShown());
    // The scene must end while `fresh` is still installed, since its end releases adverts through
    // the service. The fixture's service is then put back, because `fresh` is a local that dies
    // with this test.
    engine->LoadSceneNow(0);
    InterstitialService::Install(&adverts);
}

} // namespace
} // namespace kerbside
