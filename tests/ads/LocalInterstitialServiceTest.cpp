/*
 * Tests the local interstitial service on its own, without a scene. An advert goes through
 * Initialise, Create, Load, a delay and Show, which puts up the shared AdvertCard; closing the
 * card reports back to the advert's handlers. Time has two sources here: the load delay follows
 * the `now` variable that the tests move by hand, while the card's closing time follows
 * AdvertCard::Advance. Handlers write into `heard`, which gives both the events and their order.
 */
#include "ads/LocalInterstitialService.hpp"
#include "core/AdvertCard.hpp"
#include "core/Log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kerbside {
namespace {

using AdEvent = InterstitialService::AdEvent;

class LocalInterstitialServiceTest : public testing::Test {
  protected:
    void SetUp() override {
        // The card is global, so one left up by an earlier test would upset the checks here.
        AdvertCard::Clear();
        Log::SetQuiet(true);
        Log::SetSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        AdvertCard::Clear();
        // The sink captures this fixture and must be removed before the fixture is destroyed.
        Log::SetSink(nullptr);
        Log::SetQuiet(false);
    }
    // Leaves the clock exactly at the end of the delay, which already counts as loaded. Handlers
    // recorded afterwards hear only what follows.
    InterstitialService::AdHandle LoadedAd() {
        service.Initialise("app~1");
        auto ad = service.Create("unit/1");
        service.Load(ad, {});
        now += service.loadSeconds;
        return ad;
    }
    void Record(InterstitialService::AdHandle ad, AdEvent event, const char* name) {
        service.Subscribe(ad, event,
                          [this, name](InterstitialService::AdHandle,
                                       const InterstitialService::AdEventArgs&) { heard.push_back(name); });
    }

    double now = 0;
    // Reads `now` through the fixture at each call, so moving the variable moves the service's
    // time. `now` is declared first and therefore outlives the service.
    LocalInterstitialService service{[this] { return now; }};
    std::vector<std::string> heard;
    std::vector<std::string> logLines;
};

TEST_F(LocalInterstitialServiceTest, ALoadIsReadyAfterItsDelayAndSaysSoOnce) {
    service.Initialise("app~1");
    auto ad = service.Create("unit/1");
    Record(ad, AdEvent::Loaded, "loaded");
    service.Load(ad, {});
    now += service.loadSeconds - 0.01;
    EXPECT_FALSE(service.IsLoaded(ad));
    now += 0.01;
    EXPECT_TRUE(service.IsLoaded(ad));
    // The load has already been noticed by IsLoaded; polling after that must not report it a
    // second time.
    service.Poll();
    EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
}

TEST_F(LocalInterstitialServiceTest, AFailedLoadNeverBecomesReadyAndTellsNobody) {
    service.failLoads = true;
    service.Initialise("app~1");
    auto ad = service.Create("unit/1");
    Record(ad, AdEvent::Loaded, "loaded");
    service.Load(ad, {});
    // Far longer than the delay, so the advert is failed and not merely late.
    now += 60;
    EXPECT_FALSE(service.IsLoaded(ad));
    service.Show(ad);
    EXPECT_FALSE(AdvertCard::showing());
    EXPECT_TRUE(heard.empty());
}

TEST_F(LocalInterstitialServiceTest, ShowingPutsUpAnInterstitialCardThatClosesAfterTwoSeconds) {
    auto ad = LoadedAd();
    Record(ad, AdEvent::Opening, "opening");
    Record(ad, AdEvent::Closed, "closed");
    service.Show(ad);
    ASSERT_TRUE(AdvertCard::showing());
    EXPECT_EQ(AdvertCard::current().kind, AdvertCard::Kind::Interstitial);
    // Opening is reported from within Show, before any card time passes.
    EXPECT_EQ(heard, std::vector<std::string>{"opening"});
    AdvertCard::Advance(1.9);
    EXPECT_FALSE(AdvertCard::Close()) << "it cannot be closed yet";
    // 1.9 + 0.1 reaches the two seconds at which closing is allowed.
    AdvertCard::Advance(0.1);
    EXPECT_TRUE(AdvertCard::Close());
    EXPECT_EQ(heard, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_FALSE(service.IsLoaded(ad)) << "a shown interstitial is used up";
    service.Show(ad);
    EXPECT_FALSE(AdvertCard::showing());
}

TEST_F(LocalInterstitialServiceTest, AnUnloadedInterstitialIsNotShown) {
    service.Initialise("app~1");
    auto ad = service.Create("unit/1");
    service.Load(ad, {});
    // The clock has not moved since Load, so the delay is still running and Show must do nothing.
    service.Show(ad);
    EXPECT_FALSE(AdvertCard::showing());
}

TEST_F(LocalInterstitialServiceTest, UnsubscribedAndDestroyedHandlersAreNotCalled) {
    auto ad = LoadedAd();
    auto closed =
        service.Subscribe(ad, AdEvent::Closed, [this](auto, const auto&) { heard.push_back("closed"); });
    EXPECT_EQ(service.HandlerCount(ad), 1);
    service.Unsubscribe(ad, AdEvent::Closed, closed);
    // Removing the same handler twice must be harmless, and the count stays at zero rather than
    // going below it.
    service.Unsubscribe(ad, AdEvent::Closed, closed);
    EXPECT_EQ(service.HandlerCount(ad), 0);
    service.Show(ad);
    AdvertCard::Advance(2);
    AdvertCard::Close();
    EXPECT_TRUE(heard.empty());

    auto other = LoadedAd();
    Record(other, AdEvent::Closed, "closed");
    service.Show(other);
    // Destroyed while its card is still up: closing the card afterwards must not reach the
    // handler.
    service.Destroy(other);
    AdvertCard::Advance(2);
    AdvertCard::Close();
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(service.Exists(other));
}

TEST_F(LocalInterstitialServiceTest, WithoutIdentifiersItStaysOffAndSaysSoOnce) {
    EXPECT_FALSE(service.Initialise(""));
    EXPECT_EQ(service.Create("unit/1"), InterstitialService::kNoAd);
    EXPECT_EQ(service.Create("unit/1"), InterstitialService::kNoAd);
    service.Load(InterstitialService::kNoAd, {});
    EXPECT_FALSE(service.IsLoaded(InterstitialService::kNoAd));
    // Three refused calls and two queries of the missing advert leave a single line in the log.
    EXPECT_EQ(logLines.size(), 1u);

    // The first service stays off and would refuse anything, so an initialised one is needed to
    // show that Create makes a check of its own.
    LocalInterstitialService noUnit{[this] { return now; }};
    EXPECT_TRUE(noUnit.Initialise("app~1"));
    EXPECT_EQ(noUnit.Create(""), InterstitialService::kNoAd);
}

TEST_F(LocalInterstitialServiceTest, ACardLeftUpByAGoneServiceClosesHarmlessly) {
    {
        // The inner scope ends this service's life while its card is showing, so the later close
        // finds no service to report to and must still succeed.
        LocalInterstitialService shortLived{[this] { return now; }};
        shortLived.Initialise("app~1");
        auto ad = shortLived.Create("unit/1");
        shortLived.Load(ad, {});
        now += shortLived.loadSeconds;
        shortLived.Show(ad);
        ASSERT_TRUE(AdvertCard::showing());
    }
    AdvertCard::Advance(2);
    EXPECT_TRUE(AdvertCard::Close());
}

} // namespace
} // namespace kerbside
