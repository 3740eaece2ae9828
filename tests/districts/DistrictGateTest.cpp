/*
 * Drives the player's car to district stops and checks what a purchase does to coins, stored keys,
 * passenger places, the screen and the barrier. StartCity builds the scene anew from the store; a
 * test then sets the wallet, enters a stop and presses its buy button, or calls the gate's
 * DeleteStop directly. Coins, key and places change at once, while the barrier, fencing and
 * spoiler change only behind the two fades, so tests for those must run frames first. Refused
 * purchases must leave the balance, the store and the places as they were.
 */
#include "districts/DistrictGate.hpp"
#include "core/Image.hpp"
#include "districts/DistrictEvents.hpp"

#include "districts/DistrictTables.hpp"
#include "hub/Controller.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Collider.hpp"
#include "support/CityProgressFixture.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace kerbside {
namespace {

// Places the hub has before any purchase. Bought places are appended, so the first one bought has
// this index, and 54 more make 120.
constexpr int kBasePlaces = 66;

class DistrictGateTest : public CityProgressFixture {
  protected:
    void SetUp() override {
        CityProgressFixture::SetUp();
        StartCity();
    }

    // Looks at enabled colliders only, since a bought stop may keep the component but switch it
    // off. Needs a stop that still has its trigger; after a restart a bought district has none.
    bool AnyTriggerColliderOn(int district) const {
        for (Collider* c : Stop(district).trigger->GetComponents<Collider>())
            if (c->enabled)
                return true;
        return false;
    }
};

TEST_F(DistrictGateTest, DrivingInShowsTheOfferAndStopsTheCarForAMoment) {
    DistrictGate& stop = StopOf(1);
    EnterStop(1);
    EXPECT_TRUE(Shown(stop.stopImages));
    EXPECT_TRUE(Shown(stop.needToBuy));
    EXPECT_TRUE(Shown(stop.buy));
    EXPECT_TRUE(Shown(hub().priceForPlace));
    EXPECT_EQ(hub().priceForPlace->text, std::to_string(stop.priceForPlase));
    EXPECT_FALSE(Shown(stop.thereIsSecretThing));
    EXPECT_FALSE(hub().openShopButton->enabled);
    EXPECT_EQ(hub().rb->constraints(), RigidbodyConstraints::FreezeAll);
    // Released 0.3 s after the entry (the entry frame lies within the three frames just run).
    RunFor(0.2);
    EXPECT_EQ(hub().rb->constraints(), RigidbodyConstraints::FreezeAll);
    // At least 0.35 s have now passed since the entry, so the 0.3 s hold is over.
    RunFor(0.15);
    EXPECT_EQ(hub().rb->constraints(), RigidbodyConstraints::None);

    LeaveStop();
    EXPECT_FALSE(Shown(stop.stopImages));
    EXPECT_FALSE(Shown(stop.needToBuy));
    EXPECT_FALSE(Shown(stop.buy));
    EXPECT_FALSE(Shown(hub().priceForPlace));
    EXPECT_FALSE(Shown(hub().buyCoins));
    EXPECT_TRUE(hub().openShopButton->enabled);
}

TEST_F(DistrictGateTest, OnlyThePlayersCarCountsAtTheStop) {
    DistrictGate& stop = StopOf(2);
    SceneObject& stranger = engine->CreateObject("Stranger");
    auto& box = stranger.AddComponent<BoxCollider>();
    // Calls the handler directly with a collider that does not belong to the car, so no physics
    // step is needed.
    stop.OnTriggerEnter(box);
    EXPECT_FALSE(Shown(stop.stopImages));
    EXPECT_TRUE(hub().openShopButton->enabled);
    EnterStop(2);
    // The player's car is still at the stop here, so a stranger leaving must not take the offer
    // away.
    stop.OnTriggerExit(box);
    EXPECT_TRUE(Shown(stop.stopImages));
    EXPECT_FALSE(hub().openShopButton->enabled);
}

TEST_F(DistrictGateTest, ExactlyThePriceBuysTheDistrictAndLeavesNoCoin) {
    DistrictGate& stop = StopOf(1);
    hub().wallet.Restore(stop.priceForPlase);
    EnterStop(1);
    Press(Stop(1).buy);
    // Bought at once: coins, key and places.
    EXPECT_EQ(hub().wallet.coins(), 0);
    EXPECT_EQ(hub().wallet.label->text, "0");
    // The default of -1 tells a stored 0 from a balance that was not stored at all.
    EXPECT_EQ(store.GetInt("Coin", -1), 0);
    EXPECT_EQ(store.GetInt("rayonFirst", 0), 1);
    ASSERT_EQ(Places(), kBasePlaces + 54);
    // Positions and rotations are matched by index, so a purchase must lengthen both by the same
    // amount.
    EXPECT_EQ(hub().passengerRotations.size(), hub().passengerPositions.size());
    for (int k = 0; k < 54; ++k)
        EXPECT_EQ(hub().passengerPositions[kBasePlaces + k], DistrictTables::Positions(1)[k]);
    EXPECT_FALSE(Shown(stop.stopImages));
    EXPECT_FALSE(Shown(hub().priceForPlace));
    const EventLog::Event* bought = Last(DistrictEvents::kBought.Name());
    // Has to stop the test when there is no event, because the lines below go through the pointer.
    ASSERT_TRUE(bought);
    EXPECT_EQ(std::get<int>(*bought->Find("district")), 1);
    EXPECT_EQ(std::get<int>(*bought->Find("price")), stop.priceForPlase);
    EXPECT_EQ(std::get<int>(*bought->Find("coins")), 0);
    EXPECT_EQ(std::get<int>(*bought->Find("places")), kBasePlaces + 54);

    // The barrier goes behind the fade; the stop reacts no more.
    EXPECT_TRUE(Shown(stop.stopCollider));
    RunFadesToEnd();
    EXPECT_FALSE(Shown(stop.stopCollider));
    EXPECT_FALSE(Shown(stop.buy));
    EXPECT_FALSE(Shown(stop.needToBuy));
    EXPECT_FALSE(AnyTriggerColliderOn(1));
}

// A stop adds places to and takes coins from the hub its builder handed it, not the running one.
TEST_F(DistrictGateTest, AStopWithoutAHubLeavesTheScenesPlacesAndCoinsAlone) {
    DistrictGate& stray = engine->CreateObject("StrayStop").AddComponent<DistrictGate>();
    stray.priceForPlase = StopOf(1).priceForPlase;
    // The wallet holds just the price, so lack of money cannot be the reason why nothing is sold.
    hub().wallet.Restore(stray.priceForPlase);
    Frame();
    stray.Concatenation(1);
    stray.DeleteStop(1);
    EXPECT_EQ(Places(), kBasePlaces);
    EXPECT_EQ(hub().wallet.coins(), stray.priceForPlase);
    EXPECT_EQ(Count(DistrictEvents::kBought.Name()), 0);
}

// A second press while the opening fades run (a second finger, a tap past the overlay) sells nothing.
TEST_F(DistrictGateTest, AStopSellsItsDistrictOnce) {
    DistrictGate& stop = StopOf(1);
    // Enough for two purchases: a second sale would go through if only the balance were checked,
    // and would leave 0 instead of one price.
    hub().wallet.Restore(2 * stop.priceForPlase);
    EnterStop(1);
    Press(Stop(1).buy);
    const int coinsAfterPurchase = hub().wallet.coins();
    const size_t placesAfterPurchase = hub().passengerPositions.size();
    const int boughtEvents = Count(DistrictEvents::kBought.Name());
    // Called on the gate itself, once in the same frame as the purchase and once a frame later,
    // while the fades are still running.
    stop.DeleteStop(1);
    Frame();
    stop.DeleteStop(1);
    EXPECT_EQ(hub().wallet.coins(), coinsAfterPurchase);
    EXPECT_EQ(hub().wallet.coins(), stop.priceForPlase);
    EXPECT_EQ(store.GetInt("Coin", -1), stop.priceForPlase);
    EXPECT_EQ(hub().passengerPositions.size(), placesAfterPurchase);
    EXPECT_EQ(hub().passengerRotations.size(), placesAfterPurchase);
    EXPECT_EQ(Count(DistrictEvents::kBought.Name()), boughtEvents);
}

TEST_F(DistrictGateTest, OneCoinShortShowsTheShortBalanceAndChangesNothing) {
    DistrictGate& stop = StopOf(3);
    // With the test that pays exactly the price, this fixes the limit: the price itself is enough,
    // one coin less is not.
    hub().wallet.Restore(stop.priceForPlase - 1);
    // Puts a known balance in the store, so the check further down shows that the refusal did not
    // write another.
    store.SetInt("Coin", hub().wallet.coins());
    EnterStop(3);
    Press(Stop(3).buy);
    EXPECT_EQ(hub().wallet.coins(), stop.priceForPlase - 1);
    EXPECT_EQ(store.GetInt("Coin", -1), stop.priceForPlase - 1);
    EXPECT_FALSE(store.HasKey("rayonThird"));
    EXPECT_EQ(Places(), kBasePlaces);
    EXPECT_TRUE(Shown(stop.notEnoughMoney));
    EXPECT_FALSE(Shown(stop.buy));
    EXPECT_TRUE(Shown(hub().buyCoins));
    // The overlay is still fully clear, so no fade was started.
    EXPECT_EQ(hub().blackColorImage->color.a, 0.f);
    ASSERT_TRUE(Last(DistrictEvents::kPurchaseRefused.Name()));
    EXPECT_EQ(std::get<int>(*Last(DistrictEvents::kPurchaseRefused.Name())->Find("coins")),
              stop.priceForPlase - 1);
    EXPECT_EQ(Count(DistrictEvents::kBought.Name()), 0);

    // The buy-coins button opens the shop from the stop.
    Press(hub().buyCoins);
    EXPECT_TRUE(Shown(hub().shopPanel));
    EXPECT_TRUE(Shown(hub().closeShopButton));
    EXPECT_FALSE(Shown(stop.notEnoughMoney));
}

TEST_F(DistrictGateTest, ThePurchaseRunsTwoFadesAtOnceThatLockTheControlsUntilClear) {
    hub().wallet.Restore(100000);
    EnterStop(2);
    // Lets the 0.3 s hold at the stop run out before the purchase.
    RunFor(0.5);
    Press(Stop(2).buy);
    // Both fades took their first step at once: 0.05 each.
    EXPECT_FLOAT_EQ(hub().blackColorImage->color.a, 2 * DistrictGate::kFadeStep);
    EXPECT_TRUE(hub().blackColorImage->raycastTarget);
    EXPECT_FALSE(hub().requestButton->enabled);
    EXPECT_FALSE(hub().openShopButton->enabled);
    Frame();
    // Two fades add 0.05 each per frame: 0.1 at the press and 0.2 one frame later. A single fade
    // would give half of that.
    EXPECT_FLOAT_EQ(hub().blackColorImage->color.a, 4 * DistrictGate::kFadeStep);
    // Full black: the fade back has turned the tint white.
    ASSERT_TRUE(RunUntil([this] { return hub().blackColorImage->color.r == 1; }, 2));
    EXPECT_TRUE(hub().blackColorImage->raycastTarget);
    EXPECT_FALSE(hub().requestButton->enabled);
    RunFadesToEnd();
    EXPECT_EQ(hub().blackColorImage->color, Color::Clear());
    EXPECT_FALSE(hub().blackColorImage->raycastTarget);
    EXPECT_TRUE(hub().requestButton->enabled);
    EXPECT_TRUE(hub().openShopButton->enabled);
}

TEST_F(DistrictGateTest, TheBallDistrictShowsTheBallAndTheHintForTenSeconds) {
    DistrictGate& stop = StopOf(4);
    ASSERT_EQ(stop.variantRayon, DistrictGate::VariantRayon::withTheBall);
    hub().wallet.Restore(stop.priceForPlase);
    EnterStop(4);
    EXPECT_TRUE(Shown(stop.thereIsSecretThing));
    Press(Stop(4).buy);
    EXPECT_EQ(store.GetInt("rayonWithBall", 0), 1);
    // This district brings the ball instead of passenger places, so the count stays at 66.
    EXPECT_EQ(Places(), kBasePlaces);
    EXPECT_TRUE(Shown(hub().ball));
    EXPECT_TRUE(Shown(hub().resetBallButton));
    EXPECT_TRUE(Shown(stop.moveToTheBall));
    EXPECT_FALSE(Shown(stop.thereIsSecretThing));
    // Ends two frames short of the ten seconds; the three frames after it go one past them, so the
    // hint must vanish in between.
    RunFor(10 - 2 * kFrame);
    EXPECT_TRUE(Shown(stop.moveToTheBall));
    RunFor(3 * kFrame);
    EXPECT_FALSE(Shown(stop.moveToTheBall));
}

TEST_F(DistrictGateTest, TheSkyscraperDistrictDropsTheFencingAndShowsTheSpoilerAtFullBlack) {
    DistrictGate& stop = StopOf(6);
    ASSERT_EQ(stop.variantRayon, DistrictGate::VariantRayon::nearTheScycapers);
    ASSERT_TRUE(stop.fencingScyscapers);
    hub().wallet.Restore(stop.priceForPlase);
    EnterStop(6);
    EXPECT_TRUE(Shown(stop.thereIsSecretThing));
    Press(Stop(6).buy);
    EXPECT_FALSE(Shown(stop.thereIsSecretThing));
    EXPECT_EQ(Places(), kBasePlaces + 5);
    // Still there while the screen darkens, gone once it is black (the fade back has turned the
    // overlay's tint white).
    bool fencedWhileDarkening = true;
    bool spoilerWhileDarkening = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Stops sampling as soon as the tint is white, because from then on the fencing may be
            // gone and the spoiler shown.
            if (hub().blackColorImage->color.r == 1)
                return true;
            // Gathered over every frame of the darkening: one frame without the fencing turns this
            // false for good, just as one frame with the spoiler turns the other true.
            fencedWhileDarkening = fencedWhileDarkening && districts.fencing;
            spoilerWhileDarkening = spoilerWhileDarkening || Shown(hub().spoiler);
            return false;
        },
        2));
    EXPECT_TRUE(fencedWhileDarkening);
    EXPECT_FALSE(spoilerWhileDarkening);
    EXPECT_FALSE(districts.fencing);
    EXPECT_TRUE(Shown(hub().spoiler));
}

TEST_F(DistrictGateTest, APlainStopShowsNoHintAndNeitherBallNorSpoiler) {
    for (int d : {1, 2, 3, 5, 8}) {
        SCOPED_TRACE("district " + std::to_string(d));
        EXPECT_EQ(StopOf(d).variantRayon, DistrictGate::VariantRayon::regulaly);
        Buy(d);
        EXPECT_FALSE(Shown(StopOf(d).thereIsSecretThing));
        EXPECT_FALSE(Shown(StopOf(d).moveToTheBall));
        LeaveStop();
    }
    EXPECT_FALSE(Shown(hub().ball));
    EXPECT_FALSE(Shown(hub().spoiler));
    EXPECT_TRUE(districts.fencing);
    // One term for each district in the order bought, 157 places in all on top of the 66.
    EXPECT_EQ(Places(), kBasePlaces + 54 + 50 + 24 + 11 + 18);
}

TEST_F(DistrictGateTest, AStopBoundToANumberWithoutAKeyRefusesAndKeepsTheCoins) {
    // 7 lies between numbers that do have a district, while 0, -1, 9 and INT_MAX lie outside them
    // at either end.
    for (int x : {7, 0, -1, 9, INT_MAX}) {
        SCOPED_TRACE("district number " + std::to_string(x));
        // Cleared on each round, or the message from an earlier number would satisfy the check
        // below.
        logLines.clear();
        DistrictGate& stop = StopOf(1);
        hub().wallet.Restore(5000);
        store.SetInt("Coin", 5000);
        EnterStop(1);
        // The number handed in decides the purchase, not the stop it is called on: this is the
        // stop of district 1, which could be bought with these coins.
        stop.DeleteStop(x);
        EXPECT_EQ(hub().wallet.coins(), 5000);
        EXPECT_EQ(store.GetInt("Coin", -1), 5000);
        EXPECT_EQ(Places(), kBasePlaces);
        EXPECT_EQ(hub().blackColorImage->color.a, 0.f);
        EXPECT_FALSE(hub().blackColorImage->raycastTarget);
        EXPECT_TRUE(Logged("has no key"));
        ASSERT_TRUE(Last(DistrictEvents::kPurchaseRefused.Name()));
        EXPECT_EQ(std::get<int>(*Last(DistrictEvents::kPurchaseRefused.Name())->Find("district")), x);
        // Gives a fade time to take the barrier away, if one had been started by mistake.
        RunFor(1);
        EXPECT_TRUE(Shown(stop.stopCollider));
        LeaveStop();
    }
    EXPECT_EQ(Count(DistrictEvents::kBought.Name()), 0);
}

TEST_F(DistrictGateTest, TheBalanceSaturatesInsteadOfWrapping) {
    // A price set below zero in the scene pays the player; the sum stops at the largest int.
    DistrictGate& stop = StopOf(5);
    // Taking away -100 adds 100, which would carry INT_MAX - 10 past the largest int by 90; the
    // balance must stop at INT_MAX, both in the wallet and in the store.
    stop.priceForPlase = -100;
    hub().wallet.Restore(INT_MAX - 10);
    EnterStop(5);
    Press(Stop(5).buy);
    EXPECT_EQ(hub().wallet.coins(), INT_MAX);
    EXPECT_EQ(store.GetInt("Coin", 0), INT_MAX);
}

TEST_F(DistrictGateTest, ABoughtDistrictStaysOpenAfterARestart) {
    Buy(2);
    Buy(1);
    // Builds the city again, so what is open now comes from the stored keys.
    StartCity();
    EXPECT_EQ(Places(), kBasePlaces + 54 + 50);
    // District 2 was bought first, yet the places come back in order of district number: those of
    // district 1 start at 66 and those of district 2 at 120.
    EXPECT_EQ(hub().passengerPositions[kBasePlaces], DistrictTables::Positions(1)[0]);
    EXPECT_EQ(hub().passengerPositions[kBasePlaces + 54], DistrictTables::Positions(2)[0]);
    // A bought district has no trigger after the restart, so its stop cannot offer it again;
    // district 3, not bought, still has one.
    EXPECT_FALSE(Stop(1).trigger);
    EXPECT_FALSE(Stop(2).trigger);
    EXPECT_TRUE(Stop(3).trigger);
}

} // namespace
} // namespace kerbside
