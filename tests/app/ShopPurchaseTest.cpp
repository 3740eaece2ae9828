/*
 * Plays the shop through taps at screen positions and checks that an item is bought only after the
 * question is answered with yes. Each round starts from a rebuilt scene with 10 coins. The item
 * table says how each purchase shows, NothingBought describes the untouched state, and the tests
 * pair every item with yes, with no and with leaving the shop. The last one checks the prices on
 * the buttons and in the question.
 */
#include "core/Button.hpp"
#include "core/Text.hpp"
#include "hub/Controller.hpp"
#include "hud/WidgetPointer.hpp"
#include "services/OperatorSettings.hpp"
#include "support/HubFixture.hpp"

#include <functional>
#include <string>

namespace kerbside {
namespace {

// The shop as a player meets it: taps on the screen go through the same pointer handling as in
// the window, on the 1920×1080 reference screen.
class ShopPurchaseTest : public HubFixture {
  public:
    void SetUp() override {
        HubFixture::SetUp();
        OpenAFreshShop();
    }
    // The scene anew with 10 coins, adverts on, and the shop open.
    void OpenAFreshShop() {
        // Presses still held are dropped before their widgets go, and the store is emptied before
        // the scene loads so that it does not start with an earlier purchase.
        pointer.CancelAll();
        store.DeleteAll();
        engine->LoadSceneNow(kHubScene);
        Frame();
        hub().wallet.Restore(10);
        hub().powerBoosted = false;
        // The balance is set in the wallet and in the store alike, because NothingBought compares
        // both with 10.
        store.SetInt("Coin", 10);
        Tap(*hub().openShopButton);
    }

    // Passes over objects of that name without a button. A missing one is reported as a failure
    // and the pause button stands in, so that the reference is valid. Look buttons up again after
    // OpenAFreshShop, which loads the scene anew.
    Button& Named(const std::string& name) {
        for (const auto& object : engine->objects())
            if (object->name == name && object->GetComponent<Button>())
                return *object->GetComponent<Button>();
        ADD_FAILURE() << "no button " << name;
        return *hub().pauseButton;
    }
    // A missing dialog counts as not asking, as does one that is hidden itself or through a
    // parent.
    bool Asking() {
        SceneObject* dialog = nullptr;
        for (const auto& object : engine->objects())
            if (object->name == "ConfirmPurchasePanel")
                dialog = object.get();
        return dialog && dialog->activeInHierarchy();
    }
    // A tap in the middle of the button, then a frame.
    void Tap(const Button& button) {
        ScreenRect r = layout.RectOf(button);
        Tap(r.centreX(), r.centreY());
    }
    void Tap(float x, float y) {
        // Down and up at the same point with the same pointer number make a tap. The frame after
        // it lets the game act before the test looks.
        pointer.Down(1, x, y, engine->FindComponents<Widget>(), layout);
        pointer.Up(1, x, y, layout);
        Frame();
    }

    HudLayout layout{1920, 1080};
    WidgetPointer pointer;
};

// The check gets the fixture as an argument because the table lives outside it, which is also why
// the fixture's members are public.
struct Item {
    const char* button;
    std::function<bool(ShopPurchaseTest&)> bought;
};

// Coin packs are checked by the exact balance, 10 plus the pack, so buying twice would fail too.
// Turning adverts off must show both in the running game and in the store.
const Item kItems[] = {
    {"CoinPack1", [](ShopPurchaseTest& t) { return t.hub().wallet.coins() == 10 + 15000; }},
    {"CoinPack2", [](ShopPurchaseTest& t) { return t.hub().wallet.coins() == 10 + 40000; }},
    {"CoinPack3", [](ShopPurchaseTest& t) { return t.hub().wallet.coins() == 10 + 150000; }},
    {"NoAdsButton",
     [](ShopPurchaseTest& t) { return !t.hub().advertsOn && t.store.GetInt("Reclam", 0) == 1; }},
    {"IncreaseMoshAvtoButton", [](ShopPurchaseTest& t) { return t.hub().powerBoosted; }},
};

// Nothing bought yet: the balance, the store and the switches as the test began.
bool NothingBought(ShopPurchaseTest& t) {
    // Looks at stored values as well as live ones, to catch a purchase that was saved without
    // being shown.
    return t.hub().wallet.coins() == 10 && t.store.GetInt("Coin", 0) == 10 && t.hub().advertsOn &&
           t.store.GetInt("Reclam", 0) == 0 && !t.hub().powerBoosted;
}

TEST_F(ShopPurchaseTest, ATapOnAnItemOnlyAsksAndYesBuysItOnce) {
    for (const Item& item : kItems) {
        SCOPED_TRACE(item.button);
        OpenAFreshShop();
        Tap(Named(item.button));
        EXPECT_TRUE(Asking());
        EXPECT_TRUE(NothingBought(*this)) << "one tap changes nothing";
        // Kept for the second tap, which needs the place of the button after the dialog has
        // closed.
        Button& yes = Named("ConfirmPurchaseYes");
        Tap(yes);
        EXPECT_FALSE(Asking());
        EXPECT_TRUE(item.bought(*this));
        // Another tap where "Да" was reaches the shop below, never a second purchase.
        Tap(yes);
        Frame();
        // Just the coin packs are checked again, since a second purchase would add to the balance.
        // The other two items are switches and look the same after one purchase or two.
        if (std::string(item.button).rfind("CoinPack", 0) == 0) {
            EXPECT_TRUE(item.bought(*this)) << "bought once";
        }
    }
}

TEST_F(ShopPurchaseTest, NoOrClosingTheShopBuysNothing) {
    struct Way {
        const char* what;
        std::function<void(ShopPurchaseTest&)> leave;
    };
    const Way ways[] = {
        {"Нет", [](ShopPurchaseTest& t) { t.Tap(t.Named("ConfirmPurchaseNo")); }},
        {"the game continued",
         [](ShopPurchaseTest& t) {
             // Resuming the game closes the shop without answering the question.
             t.hub().Continue();
             t.Frame();
         }},
    };
    for (const Way& way : ways)
        for (const Item& item : kItems) {
            SCOPED_TRACE(std::string(way.what) + ", " + item.button);
            OpenAFreshShop();
            Tap(Named(item.button));
            // Fatal, because leaving would prove nothing if no question had been open.
            ASSERT_TRUE(Asking());
            way.leave(*this);
            EXPECT_FALSE(Asking());
            EXPECT_TRUE(NothingBought(*this));
            // The question is forgotten: showing the shop again asks nothing until an item is tapped.
            hub().wallet.Restore(10);
            // The second visit would reveal a question that had been hidden but was still pending.
            Tap(*hub().openShopButton);
            EXPECT_FALSE(Asking());
            EXPECT_TRUE(NothingBought(*this));
        }
}

TEST_F(ShopPurchaseTest, ItemsShowTheOperatorsPriceAndTheQuestionNamesIt) {
    // A copy of the current settings with just the prices replaced, installed before the scene is
    // rebuilt so that the new buttons are made with them.
    OperatorSettings priced = OperatorSettings::Current();
    priced.shopPrices = {{"coinPack2", "199 руб."}};
    OperatorSettings::SetCurrent(priced);
    OpenAFreshShop();
    EXPECT_EQ(Named("CoinPack2").label, "40 000 монет\n199 руб.");
    EXPECT_EQ(Named("CoinPack1").label, "15 000 монет") << "no price given, none shown";
    // The question names the item and its price on one line, while the button puts the price on a
    // second line.
    Tap(Named("CoinPack2"));
    EXPECT_EQ(engine->Find("ConfirmPurchaseText")->GetComponent<Text>()->text,
              "Купить «40 000 монет» за 199 руб.?");
    // The first question is dismissed so that the next tap reaches the shop and not the dialog.
    Tap(Named("ConfirmPurchaseNo"));
    Tap(Named("CoinPack1"));
    // Without a price the question drops that part altogether and does not leave a gap.
    EXPECT_EQ(engine->Find("ConfirmPurchaseText")->GetComponent<Text>()->text, "Купить «15 000 монет»?");
}

} // namespace
} // namespace kerbside
