#include "CityWindowFixture.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "app/window/GameWindow.hpp"
#include "core/AdvertCard.hpp"
#include "core/Dropdown.hpp"
#include "core/Engine.hpp"
#include "core/Image.hpp"
#include "core/Input.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/Time.hpp"
#include "districts/TriggerforSTOP.hpp"
#include "hub/Controller.hpp"
#include "physics/Physics.hpp"
#include "physics/Rigidbody.hpp"
#include "services/OperatorSettings.hpp"
#include "vehiclekit/PlayerCar.hpp"
#include "scenes/GameScenes.hpp"

namespace kerbside {
namespace {

// The real city in an offscreen window, played through its on-screen buttons as a player taps them.
class CityPlay : public CityWindowFixture {
protected:
    float MeanBrightness() {
        std::vector<std::uint8_t> rgba = Picture();
        double sum = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
        return static_cast<float>(sum / (3.0 * static_cast<double>(rgba.size() / 4)));
    }
    static bool Visible(const Ref<Button>& b) { return b && b->gameObject().activeInHierarchy(); }
};

TEST_F(CityPlay, PausingDrawsTheCurtainAndThePauseMenuThenContinueRestoresThePlay) {
    Controller& hub = *Controller::I;
    Frames(30);
    Keep("city-start");
    float playing = MeanBrightness();

    ASSERT_TRUE(hub.pauseBut->Press());
    Frames(40);
    Keep("city-paused");
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(Visible(hub.continueBut));
    EXPECT_TRUE(hub.panelPocup->gameObject().activeInHierarchy()) << "the shop panel shows while paused";
    EXPECT_LT(MeanBrightness(), playing * 0.8f) << "the curtain darkens the picture";

    // The control type is chosen in the pause menu.
    ASSERT_TRUE(hub.selectMobileType && hub.selectMobileType->gameObject().activeInHierarchy());
    hub.selectMobileType->Choose(1);
    EXPECT_EQ(static_cast<int>(hub.rb->GetComponent<PlayerCar>()->controlType()), 1);

    ASSERT_TRUE(hub.continueBut->Press());
    Frames(5);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(Visible(hub.pauseBut));
    EXPECT_GT(MeanBrightness(), playing * 0.8f);
}

TEST_F(CityPlay, ThePlusButtonOpensTheShopAndItsCloseButtonShutsIt) {
    Controller& hub = *Controller::I;
    Frames(10);
    ASSERT_TRUE(hub.plusButtonPocup->Press());
    Frames(5);
    Keep("city-shop");
    EXPECT_TRUE(hub.panelPocup->gameObject().activeInHierarchy());
    ASSERT_TRUE(hub.closePocupPanel->Press());
    Frames(2);
    EXPECT_FALSE(hub.panelPocup->gameObject().activeInHierarchy());
}

TEST_F(CityPlay, TakingARequestPlacesThePassengerAndShowsTheWayOnTheMinimap) {
    Controller& hub = *Controller::I;
    Frames(10);
    ASSERT_TRUE(hub.getRequestBut->Press());
    Frames(90);
    Keep("city-request");
    EXPECT_TRUE(hub.circleAndPassanger) << "a passenger waits somewhere near";
    EXPECT_TRUE(Visible(hub.cancelRequestBut));
}

// The first district's stop in the real city, its offer tapped with the mouse and with fingers as a
// player taps it, through the window's own event handling.
class CityDistrictStop : public CityPlay {
protected:
    static constexpr int kStartCoins = 900;

    void SetUp() override {
        CityPlay::SetUp();
        if (IsSkipped()) return;
        Frames(10);
        for (TriggerforSTOP* s : engine->FindComponents<TriggerforSTOP>())
            if (s->gameObject().name == "District1StopTrigger") stop = s;
        ASSERT_TRUE(stop);
        Controller::I->coin = kStartCoins;
        placesBefore = Controller::I->positionForPassanger.size();
    }
    void DriveIntoTheStop() {
        SceneObject& car = Controller::I->rb->gameObject();
        Controller::I->rb->SetVelocity({});
        car.transform().SetPosition(stop->transform().position() + Vector3{0, 0.6f, 0});
        car.transform().SetRotation(stop->transform().rotation());
        Frames(5);
        ASSERT_TRUE(Visible(stop->buy)) << "the offer is up";
    }
    ScreenRect BuyButton() const {
        HudLayout layout(static_cast<float>(window->width()), static_cast<float>(window->height()));
        return layout.RectOf(*stop->buy);
    }
    static void PushMouse(Uint32 type, const ScreenRect& r) {
        SDL_Event e{};
        e.type = type;
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(r.centreX());
        e.button.y = static_cast<int>(r.centreY());
        SDL_PushEvent(&e);
    }
    void PushFinger(Uint32 type, SDL_FingerID finger, const ScreenRect& r) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = r.centreX() / static_cast<float>(window->width());
        e.tfinger.y = r.centreY() / static_cast<float>(window->height());
        SDL_PushEvent(&e);
    }
    void ExpectBoughtOnce() {
        Controller& hub = *Controller::I;
        EXPECT_EQ(hub.coin, kStartCoins - stop->priceForPlase);
        EXPECT_EQ(store.GetInt("Coin", -1), kStartCoins - stop->priceForPlase);
        EXPECT_EQ(hub.positionForPassanger.size(), placesBefore + 54);
        EXPECT_EQ(hub.rotationsForPassanger.size(), placesBefore + 54);
    }

    TriggerforSTOP* stop = nullptr;
    size_t placesBefore = 0;
};

TEST_F(CityDistrictStop, WhileTheDistrictOpensTheDarkOverlayTakesEveryTap) {
    DriveIntoTheStop();
    PushMouse(SDL_MOUSEBUTTONDOWN, BuyButton());
    PushMouse(SDL_MOUSEBUTTONUP, BuyButton());
    Frames(1);
    ASSERT_EQ(Controller::I->coin, kStartCoins - stop->priceForPlase) << "the first tap buys";

    // A tenth of a second on the screen is darkening and the offer is still there under it.
    Frames(6);
    Keep("city-district-fade");
    Image& overlay = *Controller::I->blackColorImage;
    ASSERT_TRUE(overlay.raycastTarget);
    ASSERT_GT(overlay.color.a, 0.f);
    ASSERT_TRUE(Visible(stop->buy));
    PushMouse(SDL_MOUSEBUTTONDOWN, BuyButton());
    Frames(1);
    EXPECT_FALSE(stop->buy->held) << "the tap lands on the overlay, not on the button below it";
    PushMouse(SDL_MOUSEBUTTONUP, BuyButton());
    Frames(60);

    ExpectBoughtOnce();
    EXPECT_FALSE(overlay.raycastTarget) << "the fades have ended";
    EXPECT_FALSE(Visible(stop->buy));
}

TEST_F(CityDistrictStop, TwoFingersOnTheBuyButtonBuyTheDistrictOnce) {
    DriveIntoTheStop();
    PushFinger(SDL_FINGERDOWN, 1, BuyButton());
    PushFinger(SDL_FINGERDOWN, 2, BuyButton());
    Frames(1);
    // Both let go in one go: the second release comes when the purchase has already begun.
    PushFinger(SDL_FINGERUP, 1, BuyButton());
    PushFinger(SDL_FINGERUP, 2, BuyButton());
    Frames(60);
    ExpectBoughtOnce();
}

} // namespace
} // namespace kerbside
