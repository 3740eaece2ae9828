/*
 * Plays the rewarded video offer through the running city: a trip length is set, the offer is put
 * up, its button is pressed and the advert card then ends as finished, skipped or failed. The
 * wallet, the settings store, the widgets and the recorded events are checked against each other
 * after every outcome. The last two tests drive LocalRewardedVideoService alone, on a clock that
 * is a plain variable. A press counts only once a video has loaded, so time has to be run on
 * before an offer can succeed.
 */
#include "ads/RewardedVideoOffer.hpp"
#include "ads/AdvertEvents.hpp"

#include "core/AdvertCard.hpp"
#include "hub/CityButtons.hpp"
#include "support/CityProgressFixture.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace kerbside {
namespace {

class RewardedVideoOfferTest : public CityProgressFixture {
  protected:
    void SetUp() override {
        // The base has to be set up before the city starts, and the wait has to follow the start,
        // as loading begins only then. The extra 0.1 s carries the clock past the end of the load.
        CityProgressFixture::SetUp();
        StartCity();
        // The first video loads in the background after the scene starts.
        RunFor(video.loadSeconds + 0.1);
    }

    CityButtons& widgets() const { return *hub().cityButtons; }

    // The offer after a delivery of a trip of this length, and a press of its button.
    void WatchOffer(int tripLength) {
        // The length is set before the offer, because the reward is worked out from the trip. The
        // press returns with the card still up when a video was ready, so callers decide how it
        // ends.
        hub().trip.lengthMetres = tripLength;
        widgets().OfferRewardedVideo();
        Press(widgets().showVideo);
    }
};

TEST_F(RewardedVideoOfferTest, TheServiceIsInitialisedWithTheOperatorsGameIdentifier) {
    EXPECT_TRUE(video.isInitialized());
    EXPECT_EQ(video.gameId(), "4444444");
    EXPECT_FALSE(video.testMode());
    EXPECT_EQ(districts.unAds->rewardedType, "rewardedVideo");
}

TEST_F(RewardedVideoOfferTest, AFinishedVideoPaysTwiceTheTripRewardAgain) {
    struct Case {
        int tripLength;
        int added;
    };
    // The amounts fit 0.4 coins a metre, cut to whole coins before doubling: 812 m gives 324.8, so
    // 324, and twice that is 648, where doubling first would have given 649. Likewise 301 m pays
    // no more than 300 m.
    for (Case c : {Case{300, 240}, Case{301, 240}, Case{812, 648}, Case{0, 0}}) {
        SCOPED_TRACE("trip " + std::to_string(c.tripLength));
        hub().wallet.Restore(1000);
        WatchOffer(c.tripLength);
        ASSERT_TRUE(AdvertCard::showing());
        EXPECT_EQ(AdvertCard::current().kind, AdvertCard::Kind::RewardedVideo);
        // Nothing is paid while the video is still running; the balance moves only when it has
        // finished.
        EXPECT_EQ(hub().wallet.coins(), 1000);
        ASSERT_TRUE(RunUntil([] { return !AdvertCard::showing(); }, 10));
        EXPECT_EQ(hub().wallet.coins(), 1000 + c.added);
        EXPECT_EQ(hub().wallet.label->text, std::to_string(1000 + c.added));
        // Before the zero case the store still holds 1648 from the 812 m trip, so finding 1000
        // shows that a payment of nothing is saved too.
        EXPECT_EQ(store.GetInt("Coin", -1), 1000 + c.added);
        EXPECT_FALSE(Shown(widgets().showVideo));
        EXPECT_FALSE(Shown(widgets().videoOfferSlider));
        ASSERT_TRUE(Last(AdvertEvents::kVideoReward.Name()));
        EXPECT_EQ(std::get<int>(*Last(AdvertEvents::kVideoReward.Name())->Find("added")), c.added);
        EXPECT_EQ(std::get<int>(*Last(AdvertEvents::kVideoReward.Name())->Find("coins")), 1000 + c.added);
        // The next video loads before it can be offered again.
        RunFor(video.loadSeconds + 0.1);
    }
}

TEST_F(RewardedVideoOfferTest, ASkippedVideoPaysNothingAndLeavesTheOffer) {
    // The card has to be still up after the second that is run below, or there would be nothing to
    // skip.
    closeAdverts = false;
    hub().wallet.Restore(50);
    WatchOffer(300);
    RunFor(1);
    ASSERT_TRUE(AdvertCard::Skip());
    EXPECT_EQ(hub().wallet.coins(), 50);
    // Restore sets the balance without writing it, so a key in the store could only have come from
    // a payment.
    EXPECT_FALSE(store.HasKey("Coin"));
    EXPECT_TRUE(Shown(widgets().showVideo));
    EXPECT_EQ(Count(AdvertEvents::kVideoReward.Name()), 0);
}

TEST_F(RewardedVideoOfferTest, AFailedVideoPaysNothingAndLeavesTheOffer) {
    // The flag spoils one show only: the second press below brings up the card without the flag
    // being cleared here.
    video.failNextShow = true;
    hub().wallet.Restore(50);
    WatchOffer(300);
    EXPECT_FALSE(AdvertCard::showing());
    EXPECT_EQ(hub().wallet.coins(), 50);
    EXPECT_TRUE(Shown(widgets().showVideo));
    EXPECT_EQ(Count(AdvertEvents::kVideoReward.Name()), 0);
    // The player may try again while the offer lasts.
    Press(widgets().showVideo);
    EXPECT_TRUE(AdvertCard::showing());
}

TEST_F(RewardedVideoOfferTest, APressBeforeTheVideoHasLoadedDoesNothing) {
    WatchOffer(300);
    ASSERT_TRUE(RunUntil([] { return !AdvertCard::showing(); }, 10));
    // Straight after a video the next one is still loading.
    widgets().OfferRewardedVideo();
    Press(widgets().showVideo);
    EXPECT_FALSE(AdvertCard::showing());
    // The one show counted is the video watched first; the early press never reached the service.
    EXPECT_EQ(video.showCount(), 1);
}

TEST_F(RewardedVideoOfferTest, WithoutServiceSupportNothingIsEverShown) {
    // Support is withdrawn after SetUp has already let a video load, so a loaded video alone is
    // not enough for a show.
    video.supported = false;
    WatchOffer(300);
    EXPECT_FALSE(AdvertCard::showing());
    EXPECT_EQ(video.showCount(), 0);
}

TEST_F(RewardedVideoOfferTest, TheRewardSaturatesAtTheLargestBalance) {
    // A trip of 1000 m would pay 800, but only 100 fits below INT_MAX. The event has to report the
    // 100 really added, not the 800 earned.
    hub().wallet.Restore(INT_MAX - 100);
    WatchOffer(1000);
    ASSERT_TRUE(RunUntil([] { return !AdvertCard::showing(); }, 10));
    EXPECT_EQ(hub().wallet.coins(), INT_MAX);
    EXPECT_EQ(std::get<int>(*Last(AdvertEvents::kVideoReward.Name())->Find("added")), 100);
}

TEST(LocalRewardedVideoService, AGameIdentifierOtherThanSevenDigitsLoadsNothing) {
    double now = 0;
    LocalRewardedVideoService service([&now] { return now; });
    // Too short, too long, and the right length with a letter in it; each gets ten seconds in
    // which a load could have finished.
    for (const char* id : {"", "123456", "12345678", "12345a7"}) {
        SCOPED_TRACE(id);
        service.Initialize(id, false);
        now += 10;
        EXPECT_FALSE(service.IsReady("rewardedVideo"));
    }
    service.Initialize("1234567", false);
    // Loading is timed from Initialize: 40 s are already on the clock, yet the video is ready only
    // when loadSeconds more have passed, and at exactly that moment.
    EXPECT_FALSE(service.IsReady("rewardedVideo"));
    now += service.loadSeconds;
    EXPECT_TRUE(service.IsReady("rewardedVideo"));
}

TEST(LocalRewardedVideoService, ShowingWhatIsNotReadyFailsAtOnce) {
    double now = 0;
    LocalRewardedVideoService service([&now] { return now; });
    service.Initialize("1234567", false);
    // Starts as Finished so that a callback that never ran cannot pass for a failure. The callback
    // writes to locals and is checked straight after Show, so it has to run before Show returns.
    RewardedVideoService::ShowResult result = RewardedVideoService::ShowResult::Finished;
    int calls = 0;
    service.Show(service.GetPlacementContent("rewardedVideo"), [&](RewardedVideoService::ShowResult r) {
        result = r;
        ++calls;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, RewardedVideoService::ShowResult::Failed);
    EXPECT_FALSE(AdvertCard::showing());
}

} // namespace
} // namespace kerbside
