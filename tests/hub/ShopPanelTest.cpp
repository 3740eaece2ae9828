/*
 * Checks what the shop sells: coin packs, the switch that turns adverts off and the power boost.
 * Some tests call the ShopPanel directly, others go the player's way through the "+" button, the
 * item and the confirming question. The results are read from the hub, its wallet and the stored
 * values, which have to agree after a purchase. The last test uses a second panel that has no hub.
 */
#include "hub/ShopPanel.hpp"
#include "ads/AdvertEvents.hpp"
#include "core/Button.hpp"
#include "core/Text.hpp"
#include "support/HubFixture.hpp"

#include <climits>
#include <string>

namespace kerbside {
namespace {

class ShopPanelTest : public HubFixture {
  protected:
    ShopPanel& Shop() const { return *engine->FindComponent<ShopPanel>(); }
    // A button of the shop panel, found by name while the panel is open.
    Ref<Button> ShopButton(const std::string& name) {
        Press(hub().openShopButton);
        SceneObject* object = engine->Find(name);
        return object ? Ref<Button>(object->GetComponent<Button>()) : Ref<Button>();
    }
    // A tap on the item and "Да" on the question it asks.
    void Buy(const std::string& name) {
        // The question appears only after the item is pressed, so the "Да" button is looked up
        // afterwards. A failed assertion leaves this helper but not the calling test, which then
        // fails on its own checks as well.
        Press(ShopButton(name));
        SceneObject* yes = engine->Find("ConfirmPurchaseYes");
        ASSERT_TRUE(yes) << name << " asks before it is bought";
        Press(Ref<Button>(yes->GetComponent<Button>()));
    }
};

struct PackCase {
    int select;
    int coins;
};

class CoinPackTest : public ShopPanelTest, public testing::WithParamInterface<PackCase> {};

TEST_P(CoinPackTest, AddsThePackAndRewritesTheLabelAndTheStoreWhatever) {
    // Wallet, label and store start with three values that disagree, so agreement at the end means
    // all were written. Pack 1 must give 10 + 15000 = 15010 in each of them.
    hub().wallet.Restore(10);
    hub().wallet.label->text = "stale";
    store.SetInt("Coin", -1);
    Shop().CoinPack(GetParam().select);
    EXPECT_EQ(hub().wallet.coins(), 10 + GetParam().coins);
    EXPECT_EQ(hub().wallet.label->text, std::to_string(10 + GetParam().coins));
    EXPECT_EQ(store.GetInt("Coin"), 10 + GetParam().coins);
}

// Selections 0, 4 and -1 lie outside the three packs and add nothing, yet the label and the store
// are still rewritten, here to 10.
INSTANTIATE_TEST_SUITE_P(Packs, CoinPackTest,
                         testing::Values(PackCase{0, 0}, PackCase{1, 15000}, PackCase{2, 40000},
                                         PackCase{3, 150000}, PackCase{4, 0}, PackCase{-1, 0}));

TEST_F(ShopPanelTest, ThePanelsPackButtonsPassTheirPack) {
    struct Case {
        const char* button;
        int coins;
    };
    for (Case c : {Case{"CoinPack1", 15000}, Case{"CoinPack2", 40000}, Case{"CoinPack3", 150000}}) {
        SCOPED_TRACE(c.button);
        // Starting from zero makes the balance after the purchase equal to the pack itself.
        hub().wallet.Restore(0);
        Buy(c.button);
        EXPECT_EQ(hub().wallet.coins(), c.coins);
    }
}

TEST_F(ShopPanelTest, ACoinPackStopsAtTheLargestBalance) {
    // Only 5 coins fit below the limit and pack 3 brings 150000, so a plain int addition would
    // overflow.
    hub().wallet.Restore(INT_MAX - 5);
    Shop().CoinPack(3);
    EXPECT_EQ(hub().wallet.coins(), INT_MAX);
    EXPECT_EQ(store.GetInt("Coin"), INT_MAX);
}

TEST_F(ShopPanelTest, NoAdsStoresTheSwitchAndTakesEffectAtOnce) {
    Buy("NoAdsButton");
    EXPECT_EQ(store.GetInt("Reclam"), 1);
    EXPECT_FALSE(hub().advertsOn);
    RunFor(2); // an advert would be loaded by now
    PickUpPassenger();
    EXPECT_EQ(Count(AdvertEvents::kInterstitial.Name()), 0) << "no interstitial is asked for at the pick-up";
    DriveInto(hub().destination);
    // The delivery is over once the request button is back; before that, a hidden video offer
    // would say nothing.
    ASSERT_TRUE(RunUntil([this] { return Shown(hub().requestButton); }, 3));
    EXPECT_FALSE(Shown(hub().showVideo)) << "no video offer after the delivery";
    Press(hub().requestButton);
    // Gives the request time to get far enough for its cancel button to be pressed.
    RunFor(1.5);
    Press(hub().cancelRequestButton);
    EXPECT_EQ(Count(AdvertEvents::kInterstitial.Name()), 0) << "no interstitial is asked for at a cancel";
}

TEST_F(ShopPanelTest, TheBoostButtonRaisesTheRequestFlag) {
    ASSERT_FALSE(hub().powerBoosted);
    Buy("IncreaseMoshAvtoButton");
    EXPECT_TRUE(hub().powerBoosted);
    EXPECT_EQ(hub().powerBoostButton->label, "Максимальная мощность");
}

TEST_F(ShopPanelTest, PlusOpensThePanelWithItsCloseButtonAndCloseHidesIt) {
    Press(hub().openShopButton);
    EXPECT_TRUE(Shown(hub().shopPanel));
    EXPECT_TRUE(Shown(hub().closeShopButton));
    Press(hub().closeShopButton);
    EXPECT_FALSE(Shown(hub().shopPanel));
}

TEST_F(ShopPanelTest, ShopOperationsWithoutAHubDoNothing) {
    // A shop the builder handed no hub, beside the scene's own.
    ShopPanel& shop = engine->CreateObject("StrayShop").AddComponent<ShopPanel>();
    shop.CoinPack(1);
    shop.BuyPowerBoost();
    shop.CloseShop();
    shop.OpenShop();
    // The missing key shows that the stray shop wrote no balance, and the hub's unchanged flag
    // that it did not reach for the scene's own hub.
    EXPECT_FALSE(store.HasKey("Coin"));
    EXPECT_FALSE(hub().powerBoosted);
    shop.NoAds();
    EXPECT_EQ(store.GetInt("Reclam"), 1) << "the switch is the player's, hub or not";
}

} // namespace
} // namespace kerbside
