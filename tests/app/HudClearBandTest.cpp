#include "CityWindowFixture.hpp"

#include "car/FrameTimeOverlay.hpp"
#include "car/PlayerCar.hpp"
#include "core/Button.hpp"
#include "core/GuiOverlay.hpp"
#include "core/Input.hpp"
#include "core/Slider.hpp"
#include "core/Text.hpp"
#include "core/Widget.hpp"
#include "hub/CityButtons.hpp"
#include "hub/Controller.hpp"
#include "hud/HudExtras.hpp"
#include "hud/HudLayout.hpp"
#include "physics/Rigidbody.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace kerbside {
namespace {

// Widgets that show only while the car stands still or the game is paused: the pause menu, the
// shop and information panels, the settings, a district's purchase offer and the fades. Everything else may
// be on screen while the player drives.
const std::set<std::string> kWhileStanding = {
    "PauseCurtain",  "TypeUpravlenText",  "SelectMobileType", "ContinueButton",    "ExitToMenuButton",
    "PocupPanel",    "InformationPanel",  "BlackColorImage",  "PriceForPlaceText", "BuyCoinsButton",
    "SettingsPanel",                      // opened from the pause menu only
    "StuckHint",     "BackOnTheRoadFade", // while the car stands stuck, and its fade
};

// Walks from the widget's own transform up to the root, so a label or button inside a listed panel
// is excluded through its ancestor and needs no entry of its own.
bool ShownOnlyWhileStanding(const Widget& widget) {
    for (const Transform* t = &widget.transform(); t; t = t->parent()) {
        const std::string& name = t->gameObject().name;
        // "Offer" has five letters, so the size test demands a prefix: an object named exactly
        // "Offer" still counts as a driving widget.
        if (kWhileStanding.count(name) || (name.size() > 5 && name.ends_with("Offer")))
            return true;
    }
    return false;
}

struct Screen {
    const char* what;
    float width, height;
};

// Width to height runs from 0.5625 (720/1280) to about 2.33 (2520/1080), so a widget anchored to
// an edge is tried on both narrow and wide screens.
const Screen kScreens[] = {
    {"16:9", 1280, 720}, {"4:3", 1440, 1080}, {"21:9", 2520, 1080}, {"portrait 9:16", 720, 1280}};

// Every widget of the city that can show while driving (shown or not at the moment), and the
// minimap, speedometer, readout and key hints, stay out of the middle of the screen.
class HudClearBandTest : public CityWindowFixture {
  protected:
    Controller& hub() { return *Controller::I; }
};

TEST_F(HudClearBandTest, NoDrivingWidgetReachesTheMiddleAtAnyAspect) {
    std::vector<const Widget*> driving;
    for (const Widget* w : engine->FindComponents<Widget>(true))
        if (!ShownOnlyWhileStanding(*w))
            driving.push_back(w);
    ASSERT_GT(driving.size(), 20u) << "the trip, the car's controls and the camera button are there";
    HudExtras extras;
    const RectLayout own[] = {extras.minimapRect, extras.speedometerRect, extras.readoutRect,
                              extras.keyHintsRect, extras.turnCueRect};
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.what);
        HudLayout layout(s.width, s.height);
        ScreenRect band = layout.ClearBand();
        for (const Widget* w : driving)
            EXPECT_FALSE(layout.RectOf(*w).Overlaps(band)) << w->gameObject().name;
        for (const RectLayout& r : own)
            EXPECT_FALSE(layout.Place(r).Overlaps(band))
                << "minimap, speedometer, readout, hints or turn cue";
    }
}

TEST_F(HudClearBandTest, TheOnScreenControlsLeaveTheOtherDrivingWidgetsClear) {
    PlayerCar& car = *hub().rb->GetComponent<PlayerCar>();
    CarControls& c = car.controls;
    const Widget* pedals[] = {c.gasButton.get(), c.brakeButton.get(), c.handbrakeButton.get()};
    const Widget* buttons[] = {c.leftButton.get(), c.rightButton.get()};
    const Widget* wheel = c.steeringWheel.get();
    Controller& h = hub();
    const Widget* others[] = {h.pauseButton.get(),    h.slider.get(),        h.wallet.label.get(),
                              h.openShopButton.get(), h.requestButton.get(), h.cancelRequestButton.get()};
    HudExtras extras;
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.what);
        HudLayout layout(s.width, s.height);
        std::vector<ScreenRect> taken = {layout.Place(extras.minimapRect),
                                         layout.Place(extras.speedometerRect),
                                         layout.Place(extras.readoutRect)};
        for (const Widget* w : others)
            taken.push_back(layout.RectOf(*w));
        // Every control type: its steering with the pedals.
        for (const std::vector<const Widget*>& type :
             {std::vector<const Widget*>{buttons[0], buttons[1]}, std::vector<const Widget*>{wheel},
              std::vector<const Widget*>{}}) {
            std::vector<const Widget*> shown(std::begin(pedals), std::end(pedals));
            shown.insert(shown.end(), type.begin(), type.end());
            for (size_t i = 0; i < shown.size(); ++i) {
                ScreenRect r = layout.RectOf(*shown[i]);
                for (const ScreenRect& t : taken)
                    EXPECT_FALSE(r.Overlaps(t)) << shown[i]->gameObject().name;
                for (size_t j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE(r.Overlaps(layout.RectOf(*shown[j])))
                        << shown[i]->gameObject().name << " and " << shown[j]->gameObject().name;
            }
        }
    }
}

TEST_F(HudClearBandTest, TheFrameTimeBoxNeverCoversTheTopLeftWidgets) {
    std::vector<FrameTimeOverlay*> overlays = engine->FindComponents<FrameTimeOverlay>();
    ASSERT_EQ(overlays.size(), 1u);
    GuiOverlay::Clear();
    overlays[0]->OnGUI();
    ASSERT_EQ(GuiOverlay::boxes().size(), 1u);
    const GuiOverlay::BoxEntry& b = GuiOverlay::boxes()[0];
    const ScreenRect box{b.x, b.y, b.width, b.height};
    Controller& hub = *Controller::I;
    const Screen screens[] = {{"portrait 720x1280", 720, 1280}, {"16:9", 1280, 720}, {"small", 480, 270}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.what);
        HudLayout layout(s.width, s.height);
        EXPECT_FALSE(layout.RectOf(*hub.pauseButton).Overlaps(box));
        EXPECT_FALSE(layout.RectOf(*hub.slider).Overlaps(box));
        EXPECT_FALSE(layout.Place(HudExtras{}.minimapRect).Overlaps(box));
    }
    GuiOverlay::Clear();
}

// The same at 720×1280 as drawn: the pixels of the middle are the world's only, while outside it
// the HUD draws plenty.
class HudClearBandPortrait : public CityWindowFixture {
  protected:
    // GoogleTest constructs the fixture before calling SetUp, so the portrait size is already in
    // the options when SetUp runs.
    HudClearBandPortrait() {
        windowOptions.width = 720;
        windowOptions.height = 1280;
    }
};

TEST_F(HudClearBandPortrait, TheMiddleOfThePictureHasNoHudPixelsDuringATrip) {
    Controller& hub = *Controller::I;
    if (hub.cityButtons && hub.cityButtons->panelWithText)
        hub.cityButtons->CloseInformationText();
    Input::SetTouchInUse(true); // the pedals and steering buttons too
    Frames(10);
    ASSERT_TRUE(hub.requestButton->Press());
    Frames(90);
    ASSERT_TRUE(hub.cancelRequestButton->gameObject().activeInHierarchy());
    ASSERT_TRUE(hub.passengerMarker);
    // The minimap, speedometer and readout as the runner fills them.
    HudExtras extras;
    extras.show = true;
    extras.speedKmh = 42;
    extras.carPosition = hub.rb->gameObject().transform().position();
    extras.hasTarget = true;
    extras.targetPosition = hub.passengerMarker->transform().position();
    extras.route = {extras.carPosition, extras.targetPosition};
    window->SetHudExtras(extras);
    window->Render(*engine);
    Keep("hud-portrait-trip");
    std::vector<std::uint8_t> withHud = Picture();

    // The same world again without the HUD: every widget put away and no extras.
    for (Widget* w : engine->FindComponents<Widget>())
        w->gameObject().SetActive(false);
    window->SetHudExtras(HudExtras{});
    window->Render(*engine);
    std::vector<std::uint8_t> worldOnly = Picture();
    ASSERT_EQ(withHud.size(), worldOnly.size());

    ScreenRect band = HudLayout(720, 1280).ClearBand();
    int changedInBand = 0, changedOutside = 0;
    for (int y = 0; y < 1280; ++y)
        for (int x = 0; x < 720; ++x) {
            size_t i = (static_cast<size_t>(y) * 720 + static_cast<size_t>(x)) * 4;
            bool same = withHud[i] == worldOnly[i] && withHud[i + 1] == worldOnly[i + 1] &&
                        withHud[i + 2] == worldOnly[i + 2];
            if (same)
                continue;
            (band.Contains(static_cast<float>(x), static_cast<float>(y)) ? changedInBand : changedOutside)++;
        }
    EXPECT_EQ(changedInBand, 0);
    EXPECT_GT(changedOutside, 720 * 1280 / 20) << "the HUD is drawn around the middle";
}

} // namespace
} // namespace kerbside
