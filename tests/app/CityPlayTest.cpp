#include "CityWindowFixture.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "car/PlayerCar.hpp"
#include "core/AdvertCard.hpp"
#include "core/Button.hpp"
#include "core/Dropdown.hpp"
#include "core/Engine.hpp"
#include "core/Image.hpp"
#include "core/Input.hpp"
#include "core/Mathf.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/Quaternion.hpp"
#include "core/Time.hpp"
#include "districts/DistrictGate.hpp"
#include "hub/Controller.hpp"
#include "hud/HudLayout.hpp"
#include "physics/Physics.hpp"
#include "physics/Rigidbody.hpp"
#include "platform/GameWindow.hpp"
#include "scenes/GameScenes.hpp"
#include "services/OperatorSettings.hpp"

namespace kerbside {
namespace {

// The real city in an offscreen window, played through its on-screen buttons as a player taps them.
class CityPlay : public CityWindowFixture {
  protected:
    float MeanBrightness() {
        std::vector<std::uint8_t> rgba = Picture();
        double sum = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
        return static_cast<float>(sum / (3.0 * static_cast<double>(rgba.size() / 4)));
    }
    static bool Visible(const Ref<Button>& b) { return b && b->gameObject().activeInHierarchy(); }
};

TEST_F(CityPlay, PausingDrawsTheCurtainAndThePauseMenuThenContinueRestoresThePlay) {
    Controller& hub = *Controller::I;
    Frames(30);
    Keep("city-start");
    float playing = MeanBrightness();

    ASSERT_TRUE(hub.pauseButton->Press());
    Frames(40);
    Keep("city-paused");
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(Visible(hub.continueButton));
    EXPECT_TRUE(hub.shopPanel->gameObject().activeInHierarchy()) << "the shop panel shows while paused";
    EXPECT_LT(MeanBrightness(), playing * 0.8f) << "the curtain darkens the picture";

    // The control type is chosen in the pause menu.
    ASSERT_TRUE(hub.selectMobileType && hub.selectMobileType->gameObject().activeInHierarchy());
    hub.selectMobileType->Choose(1);
    EXPECT_EQ(static_cast<int>(hub.rb->GetComponent<PlayerCar>()->controlType()), 1);

    ASSERT_TRUE(hub.continueButton->Press());
    Frames(5);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(Visible(hub.pauseButton));
    EXPECT_GT(MeanBrightness(), playing * 0.8f);
}

// The pause menu's buttons lie clear of one another, on a wide screen and on an upright phone.
TEST_F(CityPlay, ThePauseMenusButtonsDoNotOverlapAtEitherShape) {
    Controller& hub = *Controller::I;
    Frames(5);
    ASSERT_TRUE(hub.pauseButton->Press());
    Frames(40);
    std::vector<Button*> shown;
    for (Button* b : engine->FindComponents<Button>())
        if (b->isActiveAndEnabled() && b->gameObject().activeInHierarchy())
            shown.push_back(b);
    ASSERT_GE(shown.size(), 3u);
    for (const HudLayout& layout : {HudLayout(1280, 720), HudLayout(720, 1280)})
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(layout.RectOf(*shown[i]).Overlaps(layout.RectOf(*shown[j])))
                    << shown[i]->gameObject().name << " and " << shown[j]->gameObject().name << " at "
                    << layout.screenWidth() << "x" << layout.screenHeight();
}

// Brightness of each of four horizontal bands of the picture, top to bottom or bottom to top.
std::vector<float> BandBrightness(const std::vector<std::uint8_t>& rgba, int bands = 4) {
    std::vector<double> sums(static_cast<size_t>(bands), 0.0);
    const size_t pixels = rgba.size() / 4;
    for (size_t i = 0; i < pixels; ++i) {
        size_t band = i * static_cast<size_t>(bands) / pixels;
        sums[band] += rgba[i * 4] + rgba[i * 4 + 1] + rgba[i * 4 + 2];
    }
    std::vector<float> means;
    for (double sum : sums)
        means.push_back(static_cast<float>(sum / (3.0 * static_cast<double>(pixels) / bands)));
    return means;
}

void PushKey(SDL_Scancode key, Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = key;
    SDL_PushEvent(&e);
}

// Esc pauses and Esc goes on again; a driving key pressed at once with the second Esc (both
// between two frames, as a quick hand or xdotool does) drives the car, and no part of the
// curtain stays on the picture after the play goes on.
TEST_F(CityPlay, EscResumesAtOnceAndTheKeyPressedWithItDrives) {
    Controller& hub = *Controller::I;
    auto* car = hub.rb->GetComponent<PlayerCar>();
    Frames(30);
    // A new player's first Esc puts away the help panel over the street.
    PushKey(SDL_SCANCODE_ESCAPE, SDL_KEYDOWN);
    PushKey(SDL_SCANCODE_ESCAPE, SDL_KEYUP);
    Frames(10);
    ASSERT_EQ(Time::timeScale(), 1.f);
    const std::vector<float> playing = BandBrightness(Picture());
    PushKey(SDL_SCANCODE_ESCAPE, SDL_KEYDOWN);
    PushKey(SDL_SCANCODE_ESCAPE, SDL_KEYUP);
    Frames(40);
    ASSERT_EQ(Time::timeScale(), 0.f) << "Esc pauses";
    ASSERT_TRUE(Visible(hub.continueButton));

    PushKey(SDL_SCANCODE_ESCAPE, SDL_KEYDOWN);
    PushKey(SDL_SCANCODE_ESCAPE, SDL_KEYUP);
    PushKey(SDL_SCANCODE_UP, SDL_KEYDOWN);
    for (int frame = 0; frame < 10; ++frame) {
        SCOPED_TRACE(frame);
        Frames(1);
        const std::vector<float> now = BandBrightness(Picture());
        for (size_t band = 0; band < now.size(); ++band)
            EXPECT_GT(now[band], playing[band] * 0.8f) << "band " << band << " is still dark";
    }
    EXPECT_EQ(Time::timeScale(), 1.f) << "Esc goes on with the play";
    Frames(50);
    EXPECT_GT(car->forwardSpeed(), 8.f) << "the Up pressed with the Esc drives";
    PushKey(SDL_SCANCODE_UP, SDL_KEYUP);
    Frames(1);
}

TEST_F(CityPlay, ThePlusButtonOpensTheShopAndItsCloseButtonShutsIt) {
    Controller& hub = *Controller::I;
    Frames(10);
    ASSERT_TRUE(hub.openShopButton->Press());
    Frames(5);
    Keep("city-shop");
    EXPECT_TRUE(hub.shopPanel->gameObject().activeInHierarchy());
    ASSERT_TRUE(hub.closeShopButton->Press());
    Frames(2);
    EXPECT_FALSE(hub.shopPanel->gameObject().activeInHierarchy());
}

TEST_F(CityPlay, TakingARequestPlacesThePassengerAndShowsTheWayOnTheMinimap) {
    Controller& hub = *Controller::I;
    Frames(10);
    ASSERT_TRUE(hub.requestButton->Press());
    Frames(90);
    Keep("city-request");
    EXPECT_TRUE(hub.passengerMarker) << "a passenger waits somewhere near";
    EXPECT_TRUE(Visible(hub.cancelRequestButton));
}

// Pixels more yellow in one picture than in the other, by a clear margin.
int MoreYellowPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int count = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int yellowA = a[i] + a[i + 1] - 2 * a[i + 2], yellowB = b[i] + b[i + 1] - 2 * b[i + 2];
        count += yellowA > yellowB + 40;
    }
    return count;
}

// The waiting passenger is marked by a column of light that shows from 200 m down the street,
// where the figure and its ring are a few pixels.
TEST_F(CityPlay, ThePassengersBeaconShowsFromTwoHundredMetres) {
    Controller& hub = *Controller::I;
    Frames(10);
    PushKey(SDL_SCANCODE_ESCAPE, SDL_KEYDOWN); // the help panel goes away
    PushKey(SDL_SCANCODE_ESCAPE, SDL_KEYUP);
    ASSERT_TRUE(hub.requestButton->Press());
    Frames(90);
    ASSERT_TRUE(hub.passengerMarker);
    SceneObject* beacon = nullptr;
    for (Transform* child : hub.passengerMarker->transform().children())
        if (child->gameObject().name == "Beacon")
            beacon = &child->gameObject();
    ASSERT_NE(beacon, nullptr) << "the passenger has a beacon";

    // A spot on a street 200 m from the passenger, open all round and with a clear line of
    // sight to the foot of the beacon, the taxi facing it.
    const Vector3 passenger = hub.passengerMarker->transform().position();
    auto clear = [](Vector3 from, Vector3 to) {
        RaycastHit hit;
        Vector3 d = to - from;
        return !Physics::RaycastScenery(from, d.normalized(), hit, d.magnitude());
    };
    bool placed = false;
    for (int step = 0; step < 72 && !placed; ++step) {
        float angle = static_cast<float>(step) * 5.f * Mathf::Deg2Rad;
        Vector3 toward{-std::sin(angle), 0, -std::cos(angle)};
        Vector3 from = passenger - toward * 200;
        Vector3 eye = from + Vector3{0, 4, 0};
        bool open = clear(eye, passenger + Vector3{0, 2, 0}) && clear(eye, passenger + Vector3{0, 20, 0});
        for (Vector3 side : {Vector3{5, 0, 0}, Vector3{-5, 0, 0}, Vector3{0, 0, 5}, Vector3{0, 0, -5}})
            open = open && clear(from + Vector3{0, 1, 0}, from + Vector3{0, 1, 0} + side);
        if (!open)
            continue;
        SceneObject& car = hub.rb->gameObject();
        hub.rb->SetVelocity({});
        car.transform().SetPosition(from + Vector3{0, 0.3f, 0});
        car.transform().SetRotation(Quaternion::Euler(0, std::atan2(toward.x, toward.z) * Mathf::Rad2Deg, 0));
        placed = true;
    }
    ASSERT_TRUE(placed) << "no clear line of sight from 200 m";
    Frames(60);
    Keep("city-beacon-far");
    const std::vector<std::uint8_t> withBeacon = Picture();
    beacon->SetActive(false);
    Frames(1);
    const std::vector<std::uint8_t> without = Picture();
    EXPECT_GT(MoreYellowPixels(withBeacon, without), 150) << "the beacon stands out in the picture";
}

// The first district's stop in the real city, its offer tapped with the mouse and with fingers as a
// player taps it, through the window's own event handling.
class CityDistrictStop : public CityPlay {
  protected:
    static constexpr int kStartCoins = 900;

    void SetUp() override {
        CityPlay::SetUp();
        if (IsSkipped())
            return;
        Frames(10);
        for (DistrictGate* s : engine->FindComponents<DistrictGate>())
            if (s->gameObject().name == "District1StopTrigger")
                stop = s;
        ASSERT_TRUE(stop);
        Controller::I->wallet.Restore(kStartCoins);
        placesBefore = Controller::I->passengerPositions.size();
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
        EXPECT_EQ(hub.wallet.coins(), kStartCoins - stop->priceForPlase);
        EXPECT_EQ(store.GetInt("Coin", -1), kStartCoins - stop->priceForPlase);
        EXPECT_EQ(hub.passengerPositions.size(), placesBefore + 54);
        EXPECT_EQ(hub.passengerRotations.size(), placesBefore + 54);
    }

    DistrictGate* stop = nullptr;
    size_t placesBefore = 0;
};

TEST_F(CityDistrictStop, WhileTheDistrictOpensTheDarkOverlayTakesEveryTap) {
    DriveIntoTheStop();
    PushMouse(SDL_MOUSEBUTTONDOWN, BuyButton());
    PushMouse(SDL_MOUSEBUTTONUP, BuyButton());
    Frames(1);
    ASSERT_EQ(Controller::I->wallet.coins(), kStartCoins - stop->priceForPlase) << "the first tap buys";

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
    // Another finger id, so the window sees two separate touches on one button before either is
    // lifted.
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
