/*
 * Plays the game through synthetic finger and accelerometer events and checks what the car, the
 * on-screen controls and the panels make of them. A test queues SDL events, then runs frames or
 * polls the window so that they are handled, and only then reads the result from the car, a widget
 * or Input. The city fixture prepares a car with its touch controls up; separate fixtures begin in
 * the menu scene or feed the same input as text lines through a named pipe. Positions are worked
 * out in window pixels from the HUD layout. Cases in a table share one running game, so each has
 * to lift its finger and let the controls settle before the next.
 */
#include "CityWindowFixture.hpp"

#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "car/PlayerCar.hpp"
#include "core/AdvertCard.hpp"
#include "core/Button.hpp"
#include "core/Image.hpp"
#include "core/Input.hpp"
#include "core/Mathf.hpp"
#include "core/Panels.hpp"
#include "core/SceneObject.hpp"
#include "core/Slider.hpp"
#include "hub/CityButtons.hpp"
#include "hub/Controller.hpp"
#include "hud/AdvertCardView.hpp"
#include "hud/HudLayout.hpp"
#include "hud/SliderGeometry.hpp"
#include "input/ControlInput.hpp"
#include "input/TouchFeed.hpp"
#include "support/TempDir.hpp"

namespace kerbside {
namespace {

// Standard gravity in m/s², which turns the unit vectors of the tilt test into accelerometer
// readings.
constexpr float kGravity = 9.80665f;

// The city in a landscape window played by fingers alone: finger and accelerometer events go into
// SDL's queue and through the window's own event handling, as a phone sends them.
class TouchPlay : public CityWindowFixture {
  protected:
    // The size has to be in windowOptions before the base SetUp runs. An ASSERT here leaves just
    // this function.
    void SetUp() override {
        windowOptions.width = 1280;
        windowOptions.height = 720;
        CityWindowFixture::SetUp();
        // With no window there is nothing to play, so the rest is skipped and car stays null.
        if (!window)
            return;
        car = engine->FindComponent<PlayerCar>();
        ASSERT_NE(car, nullptr);
        Frames(2);
        // The card has to go before the tap: the pedals are hidden while a panel is up, so the
        // check that they are showing would fail.
        CloseTheFirstRunCard();
        // The first touch brings the on-screen controls.
        Tap(20, 360);
        Frames(2);
        ASSERT_TRUE(car->controls.gasButton->gameObject().activeInHierarchy());
    }
    // Does nothing when the scene has no CityButtons or no card, so callers need not check first.
    void CloseTheFirstRunCard() {
        if (CityButtons* widgets = engine->FindComponent<CityButtons>(true);
            widgets && widgets->panelWithText)
            widgets->CloseInformationText();
    }
    // Built afresh from the window's present size on each call, so rectangles match what is on
    // screen at that moment.
    HudLayout Layout() const {
        return HudLayout(static_cast<float>(window->width()), static_cast<float>(window->height()));
    }
    ScreenRect RectOf(const Widget& w) const { return Layout().RectOf(w); }
    // Takes pixels and scales them to the 0 to 1 range SDL uses for fingers: x = 640 in a window
    // 1280 wide goes in as 0.5. The event is just queued here; nothing reacts until a frame runs
    // or the window polls.
    void PushFinger(Uint32 type, std::int64_t finger, float x, float y, float dx = 0, float dy = 0) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x / static_cast<float>(window->width());
        e.tfinger.y = y / static_cast<float>(window->height());
        e.tfinger.dx = dx / static_cast<float>(window->width());
        e.tfinger.dy = dy / static_cast<float>(window->height());
        SDL_PushEvent(&e);
    }
    // Down and up are queued together and handled in the same pass. Finger 99 keeps clear of the
    // ids the tests use for their own fingers.
    void Tap(float x, float y) {
        PushFinger(SDL_FINGERDOWN, 99, x, y);
        PushFinger(SDL_FINGERUP, 99, x, y);
    }
    // A reading of the accelerometer in the device's upright frame, in m/s² away from the ground.
    static void PushTilt(float x, float y, float z) {
        // The zeroed event leaves the unused sensor values at 0. The sensor id marks the reading
        // as one fed in by hand rather than from a real device.
        SDL_Event e{};
        e.type = SDL_SENSORUPDATE;
        e.sensor.which = ControlInput::kFedAccelerometer;
        e.sensor.data[0] = x;
        e.sensor.data[1] = y;
        e.sensor.data[2] = z;
        SDL_PushEvent(&e);
    }
    // A strip 10 px wide whose centre lies 55 px left of r's left edge (-60 + 5), so a finger
    // there lands near the widget but clearly off it.
    static ScreenRect Beside(const ScreenRect& r) { return {r.x - 60, r.y, 10, r.height}; }

    // Found in SetUp and owned by the engine; the tests just borrow it.
    PlayerCar* car = nullptr;
};

// A spot in window pixels, with y growing downwards.
struct Point {
    float x, y;
};

// A pedal is down while a finger is on it, wherever that finger first landed. Sliding from one
// pedal to the other has to release the first as well as press the second.
TEST_F(TouchPlay, ThePedalsFollowTheFinger) {
    const ScreenRect gas = RectOf(*car->controls.gasButton), brake = RectOf(*car->controls.brakeButton);
    const Point onGas{gas.centreX(), gas.centreY()}, onBrake{brake.centreX(), brake.centreY()},
        besideGas{Beside(gas).centreX(), gas.centreY()}, road{640, 300};
    struct Case {
        const char* what;
        Point down;
        std::vector<Point> slide;
        bool gas, brake;
    };
    // Each row gives the landing spot, the spots slid through in order, and which pedals should be
    // down at the end of the slide.
    const Case cases[] = {
        {"held on the gas", onGas, {}, true, false},
        {"slid from the gas onto the brake", onGas, {onBrake}, false, true},
        {"slid from the brake back onto the gas", onBrake, {onGas}, true, false},
        {"landed beside the gas and slid onto it", besideGas, {onGas}, true, false},
        {"slid off the gas onto the road", onGas, {road}, false, false},
        {"slid off and back onto the gas", onGas, {road, onGas}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PushFinger(SDL_FINGERDOWN, 1, c.down.x, c.down.y);
        Point at = c.down;
        for (const Point& p : c.slide) {
            // The motion carries the step from the previous spot, not from the landing: on the way
            // gas, road, gas the second step points back to the gas.
            PushFinger(SDL_FINGERMOTION, 1, p.x, p.y, p.x - at.x, p.y - at.y);
            at = p;
        }
        // The landing and the whole slide are queued before any frame runs, so the checks see the
        // state at the last spot.
        Frames(2);
        EXPECT_EQ(car->gasInput() > 0, c.gas);
        EXPECT_EQ(car->brakeInput() > 0, c.brake);
        // Lifting where the slide ended leaves both pedals at zero, which the next case starts
        // from.
        PushFinger(SDL_FINGERUP, 1, at.x, at.y);
        Frames(2);
        EXPECT_EQ(car->gasInput(), 0) << "let go";
        EXPECT_EQ(car->brakeInput(), 0);
    }
}

// The gas rectangle is taken while the pedals are showing, then touched both with a panel over it
// and after the panel has closed. The second touch proves that the spot was right and the panel
// was what blocked the first.
TEST_F(TouchPlay, NoTouchReachesTheCarUnderAPanel) {
    Controller& hub = *Controller::I;
    const ScreenRect gas = RectOf(*car->controls.gasButton);
    struct Case {
        const char* what;
        std::function<void()> open, close;
    };
    // Each panel is opened and closed by its own pair of calls. The advert's state is held by
    // AdvertCard itself, so it must be cleared or it would cover the next steps.
    const Case cases[] = {
        {"the first-run card",
         [&] { engine->FindComponent<CityButtons>(true)->panelWithText->gameObject().SetActive(true); },
         [&] { CloseTheFirstRunCard(); }},
        {"the shop", [&] { hub.openShopButton->Press(); }, [&] { hub.closeShopButton->Press(); }},
        {"the pause menu", [&] { hub.pauseButton->Press(); }, [&] { hub.continueButton->Press(); }},
        {"an advert",
         [] {
             AdvertCard::State card;
             card.kind = AdvertCard::Kind::Interstitial;
             card.title = "Лучшее такси города";
             AdvertCard::Show(card);
         },
         [] { AdvertCard::Clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        Frames(3);
        PushFinger(SDL_FINGERDOWN, 1, gas.centreX(), gas.centreY());
        // Half a second with the finger down, long enough for a touch that leaked through to show
        // up as speed as well as pedal input.
        Frames(30);
        EXPECT_EQ(car->gasInput(), 0);
        EXPECT_LT(std::fabs(car->forwardSpeed()), 1.f);
        EXPECT_FALSE(car->controls.gasButton->gameObject().activeInHierarchy()) << "the pedals go away";
        // Lifted while the panel is still up, so the press after closing is a fresh landing and
        // not the old finger carried over.
        PushFinger(SDL_FINGERUP, 1, gas.centreX(), gas.centreY());
        c.close();
        Frames(3);
        EXPECT_TRUE(car->controls.gasButton->gameObject().activeInHierarchy()) << "and come back";
        PushFinger(SDL_FINGERDOWN, 1, gas.centreX(), gas.centreY());
        Frames(2);
        EXPECT_GT(car->gasInput(), 0) << "with no panel up the gas drives";
        PushFinger(SDL_FINGERUP, 1, gas.centreX(), gas.centreY());
        // Lets the car settle after its short burst of gas, since the next case expects a speed
        // below 1.
        Frames(40);
    }
}

// The wheel is a slider from -1 to 1 across the knob's travel, so a drag of a quarter of the
// travel is worth 0.25 * 2 = 0.5. The landing spot itself must add nothing.
TEST_F(TouchPlay, TheWheelSteersByTheDragFromWhereTheThumbLands) {
    // The wheel has to be the chosen control for two frames before its rectangle is read.
    car->SetControlType(MobileControlType::SteeringWheel);
    Frames(2);
    Slider& wheel = *car->controls.steeringWheel;
    const ScreenRect track = RectOf(wheel);
    const SliderGeometry geometry(track, false);
    struct Case {
        const char* what;
        Point down;
        float drag; // share of the knob's travel to the right
        float steer;
    };
    // Four fifths of the knob's radius above the middle: still on the drawn knob, yet outside the
    // track, which the ASSERT below confirms. A hit test on the track alone would miss this thumb.
    const float knobTop = track.centreY() - geometry.knobRadius() * 0.8f;
    const Case cases[] = {
        {"a thumb landing right of the centre does not jump", {track.right() - 20, track.centreY()}, 0, 0},
        {"a thumb landing left of the centre does not jump", {track.x + 20, track.centreY()}, 0, 0},
        {"a drag of a quarter of the travel right", {track.x + 30, track.centreY()}, 0.25f, 0.5f},
        {"a drag of a quarter of the travel left", {track.right() - 30, track.centreY()}, -0.25f, -0.5f},
        {"on the knob's drawn top, above the track", {track.centreX(), knobTop}, 0.25f, 0.5f},
    };
    ASSERT_LT(knobTop, track.y) << "the knob is drawn taller than its track";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PushFinger(SDL_FINGERDOWN, 2, c.down.x, c.down.y);
        // The share of the travel becomes pixels from the landing spot, so a drag of 0 sends a
        // motion that goes nowhere.
        const float x = c.down.x + c.drag * geometry.travel();
        PushFinger(SDL_FINGERMOTION, 2, x, c.down.y, x - c.down.x, 0);
        Frames(1);
        EXPECT_TRUE(wheel.held);
        EXPECT_NEAR(wheel.value, c.steer, 0.02f);
        EXPECT_NEAR(car->steerInput(), c.steer, 0.06f);
        Keep("touch-wheel");
        PushFinger(SDL_FINGERUP, 2, x, c.down.y);
        // The wheel needs time to return to exactly 0. The next drag is measured from there, so a
        // leftover value would shift its result.
        Frames(40);
        EXPECT_EQ(wheel.value, 0) << "springs back";
    }
}

TEST_F(TouchPlay, TiltSteersByRollingThePhoneLikeAWheelFromHowItWasHeld) {
    const auto radians = [](float degrees) { return degrees * Mathf::Deg2Rad; };
    // Held in landscape (the device's right side up), rolled like a wheel and leant back.
    auto held = [&](float rollDegrees, float backDegrees) {
        // Roll and lean are turned into the direction away from the ground, then into the device's
        // axes. Upright gives (9.81, 0, 0); rolled 25° right, sx is -0.42 and sy 0.91, giving
        // about (8.89, 4.14, 0).
        const float roll = radians(rollDegrees), back = radians(backDegrees);
        // Away from the ground in the screen's frame (x right, y up, z out of the screen)...
        const float sx = -std::sin(roll) * std::cos(back), sy = std::cos(roll) * std::cos(back),
                    sz = std::sin(back);
        // ...and in the device's upright frame, whose right side points up the screen.
        PushTilt(sy * kGravity, -sx * kGravity, sz * kGravity);
    };
    struct Case {
        const char* what;
        float roll, back, steer;
    };
    // Full lock is 25° of roll from the grip. Leaning alone leaves the sideways part at sin 0° =
    // 0, so it does not steer. Leant 30° and rolled 25°, the sideways part is sin 25° * cos 30° =
    // 0.366, the sine of about 21.5°, and 21.5 / 25 gives the 0.86.
    const Case cases[] = {
        {"as held", 0, 0, 0},
        {"rolled 25° right: full lock", 25, 0, 1},
        {"rolled 12.5° right: half", 12.5f, 0, 0.5f},
        {"rolled 25° left", -25, 0, -1},
        {"rolled past full lock", 60, 0, 1},
        {"pitched 40° forward does not steer", 0, -40, 0},
        {"leant back 45° does not steer", 0, 45, 0},
        {"lying flat does not steer", 0, 90, 0},
        {"leant back 30° and rolled 25°: most of the lock", 25, 30, 0.86f},
    };
    // Held straight when tilt is chosen, then rolled 10° right when it is chosen again: straight
    // ahead is how the phone was held each time.
    for (float grip : {0.f, 10.f}) {
        // The order matters: leaving tilt makes the later choice a new one, and the grip's reading
        // has to be handled before tilt is chosen, because that choice fixes what counts as
        // straight ahead.
        car->SetControlType(MobileControlType::Buttons);
        held(grip, 0);
        Frames(1);
        car->SetControlType(MobileControlType::Tilt);
        Frames(1);
        for (const Case& c : cases) {
            if (grip != 0 && c.back != 0)
                continue; // a grip rolled to start with is rolled in the leant cases too
            SCOPED_TRACE(std::string(c.what) + ", grip " + std::to_string(grip));
            // The roll is added to the grip: with a grip of 10° the half-lock case holds the phone
            // at 22.5° and still expects 0.5.
            held(grip + c.roll, c.back);
            Frames(1);
            EXPECT_NEAR(car->steerInput(), c.steer, 0.05f);
        }
    }
}

// The same drag of 40 px to the left turns the view from the road but not from a pedal, so a thumb
// working the gas does not swing the camera.
TEST_F(TouchPlay, AFingerDraggedOverTheEmptyScreenTurnsTheView) {
    const ScreenRect gas = RectOf(*car->controls.gasButton);
    struct Case {
        const char* what;
        Point down;
        bool turns;
    };
    const Case cases[] = {
        {"on the empty road", {640, 250}, true},
        {"on the gas pedal", {gas.centreX(), gas.centreY()}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PushFinger(SDL_FINGERDOWN, 3, c.down.x, c.down.y);
        // The landing is handled in a frame of its own, so what holds the finger is settled before
        // it moves.
        Frames(1);
        PushFinger(SDL_FINGERMOTION, 3, c.down.x - 40, c.down.y, -40, 0);
        // Polling handles the motion without running a frame, so look() is read straight after the
        // event that set it.
        window->PollEvents();
        EXPECT_EQ(Input::look().x < 0, c.turns);
        PushFinger(SDL_FINGERUP, 3, c.down.x - 40, c.down.y);
        Frames(2);
    }
}

// A press counts when both ends of the touch are on the button. A finger that merely ends there,
// or merely starts there, leaves the advert up.
TEST_F(TouchPlay, TheAdvertsButtonsPressOnlyWhenTheFingerWentDownAndUpOnThem) {
    AdvertCard::State card;
    card.kind = AdvertCard::Kind::Interstitial;
    card.title = "Лучшее такси города";
    int closed = 0;
    card.onClose = [&] { ++closed; };
    AdvertCard::Show(card);
    AdvertCard::Advance(10);
    Frames(1);
    const ScreenRect close = AdvertCardView::CloseButton(Layout());
    // The other spot is 120 px below the button's lower edge, well clear of it.
    const Point on{close.centreX(), close.centreY()}, away{close.centreX(), close.bottom() + 120};
    struct Case {
        const char* what;
        Point down, up;
        bool closes;
    };
    // The case that closes the card has to stay last, as the others need the card still up.
    const Case cases[] = {
        {"landed elsewhere and slid onto it", away, on, false},
        {"landed on it and slid off", on, away, false},
        {"down and up on it", on, on, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PushFinger(SDL_FINGERDOWN, 4, c.down.x, c.down.y);
        Frames(1);
        PushFinger(SDL_FINGERMOTION, 4, c.up.x, c.up.y, c.up.x - c.down.x, c.up.y - c.down.y);
        PushFinger(SDL_FINGERUP, 4, c.up.x, c.up.y);
        Frames(1);
        // The count runs on across the cases: 0 after both misses, then 1 in all after the real
        // press, so a stray close in an earlier case is caught.
        EXPECT_EQ(closed, c.closes ? 1 : 0);
    }
}

// The yellow ring is the keyboard's: with a finger it never shows.
TEST_F(TouchPlay, TheFocusRingHidesInTouchMode) {
    // Counts pixels of the ring's yellow in the RGBA picture: strong red, green from 191 to 234,
    // little blue. White is left out because its green is too high.
    auto ringPixels = [&] {
        std::vector<std::uint8_t> rgba = Picture();
        int n = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            n += rgba[i] > 230 && rgba[i + 1] > 190 && rgba[i + 1] < 235 && rgba[i + 2] < 80;
        return n;
    };
    // The pause menu gives the keyboard something to focus on.
    Controller::I->pauseButton->Press();
    Frames(40);
    // SetUp's tap left the game in touch mode; a Tab key sent through the same queue switches it
    // back to the keyboard.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_TAB;
    SDL_PushEvent(&key);
    Frames(3);
    ASSERT_FALSE(Input::touchInUse());
    ASSERT_TRUE(window->navigator().FocusRect());
    Keep("touch-focus-keys");
    ASSERT_GT(ringPixels(), 100) << "the keyboard shows its focus";
    Tap(20, 700);
    Frames(2);
    ASSERT_TRUE(Input::touchInUse());
    // Zero is expected with the menu still in the picture, so the menu's own drawing must hold
    // none of this yellow.
    EXPECT_EQ(ringPixels(), 0);
}

} // namespace
} // namespace kerbside

namespace kerbside {
namespace {

// Starts in the menu scene and, unlike TouchPlay, makes no tap during set-up: the taps on the
// menu's buttons have to be enough to bring the controls.
class TouchSnake : public CityWindowFixture {
  protected:
    TouchSnake() { scene = 0; }
    // Finds a button by its object's name, taking the last one if several share it, and taps its
    // centre. The frames at the end let the menu react before the next name is looked up. A failed
    // ASSERT leaves this helper but not the calling test.
    void TapNamed(const std::string& name) {
        Button* found = nullptr;
        for (Button* b : engine->FindComponents<Button>())
            if (b->gameObject().name == name)
                found = b;
        ASSERT_NE(found, nullptr) << name;
        const ScreenRect r =
            HudLayout(static_cast<float>(window->width()), static_cast<float>(window->height()))
                .RectOf(*found);
        for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.fingerId = 1;
            e.tfinger.x = r.centreX() / static_cast<float>(window->width());
            e.tfinger.y = r.centreY() / static_cast<float>(window->height());
            SDL_PushEvent(&e);
        }
        Frames(3);
    }
};

// A run started from the menu by touch shows the on-screen controls from its first frame, all
// through its start count and its 9 s clock, with no other touch; the end-of-run panel puts them
// away.
TEST_F(TouchSnake, TheControlsShowWhileTheRunsClockRuns) {
    Frames(2);
    // Each tap opens the way to the next button, and the last one loads the run's scene, so the
    // order is fixed.
    TapNamed("PlayButton");
    TapNamed("OtherRejimsButton");
    TapNamed("ZmeikaButton3");
    Frames(2);
    ASSERT_EQ(engine->activeSceneIndex(), 3);
    // The car belongs to the run's scene, so it can be looked up only after the scene check.
    PlayerCar* car = engine->FindComponent<PlayerCar>();
    ASSERT_NE(car, nullptr);
    // Looks once a second, at 60 frames to the second, for nine seconds from the start of the
    // scene.
    for (int second = 0; second < 9; ++second) {
        SCOPED_TRACE("second " + std::to_string(second));
        Frames(60);
        EXPECT_TRUE(car->controls.gasButton->gameObject().activeInHierarchy());
    }
    // Five more seconds make up for the start count, which comes before the 9 s clock, so the run
    // is over by now.
    Frames(300);
    ASSERT_TRUE(Panels::AnyUp(*engine)) << "the run is over, standing still";
    EXPECT_FALSE(car->controls.gasButton->gameObject().activeInHierarchy());
}

} // namespace
} // namespace kerbside

namespace kerbside {
namespace {

// The test divides by 1280 and 720 directly, so the window has to be exactly this size.
class TouchSettings : public CityWindowFixture {
  protected:
    TouchSettings() {
        scene = 0;
        windowOptions.width = 1280;
        windowOptions.height = 720;
    }
};

// Each slider of the settings screen is a thumb tall, no two of them share a spot, and a finger
// on the knob at either end takes the slider without moving it.
TEST_F(TouchSettings, TheSlidersAreThumbSizedWithTheKnobWholeAtTheEnds) {
    Frames(2);
    Button* open = nullptr;
    for (Button* b : engine->FindComponents<Button>())
        if (b->gameObject().name == "SettingsButton")
            open = b;
    ASSERT_NE(open, nullptr);
    open->Press();
    Frames(3);
    const HudLayout layout(1280, 720);
    std::vector<Slider*> sliders;
    // Sliders that cannot be used need no room for a thumb and are left out.
    for (Slider* s : engine->FindComponents<Slider>())
        if (s->interactable)
            sliders.push_back(s);
    // With fewer than two sliders the overlap check would have nothing to compare and pass without
    // testing.
    ASSERT_GE(sliders.size(), 2u);
    for (size_t i = 0; i < sliders.size(); ++i) {
        Slider& slider = *sliders[i];
        SCOPED_TRACE(slider.gameObject().name);
        const ScreenRect track = layout.RectOf(slider);
        const SliderGeometry geometry(track, false);
        ScreenRect hit = geometry.HitArea();
        EXPECT_GE(hit.height, SliderGeometry::kThumbPixels);
        // Takes half a pixel off the top and the bottom: rows at 100 to 148 and 148 to 196 share
        // an edge, and the first shrinks to 100.5 to 147.5.
        hit.y += 0.5f, hit.height -= 1; // rows a thumb apart may touch
        // Starting at i + 1 compares each pair once and keeps a slider from being compared with
        // itself.
        for (size_t j = i + 1; j < sliders.size(); ++j)
            EXPECT_FALSE(hit.Overlaps(SliderGeometry(layout.RectOf(*sliders[j]), false).HitArea()))
                << sliders[j]->gameObject().name;
        for (float end : {0.f, 1.f}) {
            // Moves the slider to the end under test first, so the finger below lands on the knob
            // where it rests.
            slider.Drag(slider.minValue + end * (slider.maxValue - slider.minValue));
            const float before = slider.value;
            // The outer edge of the knob and a thumb's height off the track's middle line.
            const float x = geometry.KnobX(end) + (end == 0 ? -0.9f : 0.9f) * geometry.knobRadius();
            // 0.45 of a thumb above the middle line is just inside a hit area that reaches half a
            // thumb each way.
            const float y = track.centreY() - SliderGeometry::kThumbPixels * 0.45f;
            EXPECT_GE(x, track.x) << "the knob is drawn whole";
            EXPECT_LE(x, track.right());
            SDL_Event e{};
            e.type = SDL_FINGERDOWN;
            e.tfinger.fingerId = 5;
            e.tfinger.x = x / 1280;
            e.tfinger.y = y / 720;
            SDL_PushEvent(&e);
            window->PollEvents();
            EXPECT_TRUE(slider.held) << "at the " << (end == 0 ? "left" : "right") << " end";
            // The finger is 0.9 of a radius off the knob's centre, so a slider that jumped to the
            // finger would change its value here.
            EXPECT_EQ(slider.value, before);
            // SDL_PushEvent copies the event, so the same one can be sent again as the lift, which
            // frees the slider for the other end.
            e.type = SDL_FINGERUP;
            SDL_PushEvent(&e);
            window->PollEvents();
        }
    }
}

} // namespace
} // namespace kerbside

namespace kerbside {
namespace {

// The developer's touch feed: lines written to a named pipe while the game runs become the
// fingers and the tilt of a phone.
class TouchFeedPlay : public TouchPlay {
  protected:
    // The pipe and the variable must exist before the window is made, and the variable is removed
    // straight after so that later tests do not inherit it. Opening a pipe for writing without
    // blocking fails when nobody reads it, so the last check also proves that the game has its end
    // open.
    void SetUp() override {
        const std::string pipe = (folder / "touch").string();
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        setenv(TouchFeed::kEnvironmentVariable, pipe.c_str(), 1);
        TouchPlay::SetUp();
        unsetenv(TouchFeed::kEnvironmentVariable);
        writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(writer, 0) << "the game reads the pipe";
    }
    void TearDown() override {
        // The writer is still -1 if set-up stopped before the pipe was opened.
        if (writer >= 0)
            close(writer);
        TouchPlay::TearDown();
    }
    // The pipe does not block, so a short or refused write shows up as a different length and
    // fails here.
    void Write(const std::string& lines) {
        ASSERT_EQ(write(writer, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    }
    // The feed takes whole window pixels separated by a space; a centre of 1180.5, 600 becomes
    // "1180 600".
    static std::string At(const ScreenRect& r) {
        return std::to_string(static_cast<int>(r.centreX())) + " " +
               std::to_string(static_cast<int>(r.centreY()));
    }

    // Made before SetUp runs, which puts the pipe inside it.
    TempDir folder;
    int writer = -1;
};

// The steps build on one another: finger 7 goes down, moves and lifts over three writes, so their
// order cannot be changed.
TEST_F(TouchFeedPlay, LinesFromThePipeDriveAsFingersAndTilt) {
    const ScreenRect gas = RectOf(*car->controls.gasButton), brake = RectOf(*car->controls.brakeButton);
    struct Step {
        std::string lines;
        bool gas, brake;
    };
    // The second step puts a comment and an unknown word before a real move, which must still take
    // effect. In the last, the wait holds back the line behind it, so the gas is still down when
    // it is checked two frames later.
    const Step steps[] = {
        {"down 7 " + At(gas) + "\n", true, false},
        {"# a comment, and a line that is no command\nhonk\nmove 7 " + At(brake) + "\n", false, true},
        {"up 7\n", false, false},
        {"down 8 " + At(gas) + "\nwait 30\nup 8\n", true, false}, // the release waits
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.lines);
        Write(step.lines);
        Frames(2);
        EXPECT_EQ(car->controls.gasButton->held, step.gas);
        EXPECT_EQ(car->controls.brakeButton->held, step.brake);
    }
}

TEST_F(TouchFeedPlay, ATiltLineIsTheAccelerometersReading) {
    // No reading is fed before tilt is chosen here; the upright one comes afterwards and must
    // still count as straight ahead.
    car->SetControlType(MobileControlType::Tilt);
    // Held up like a wheel in landscape, then rolled 25° right.
    Write("tilt 9.81 0 0\n");
    Frames(2);
    EXPECT_NEAR(car->steerInput(), 0, 0.01f);
    // 9.81 * cos 25° = 8.89 and 9.81 * sin 25° = 4.15, the reading for a roll to full lock, so the
    // steering is 1.
    Write("tilt 8.89 4.15 0\n");
    Frames(2);
    EXPECT_NEAR(car->steerInput(), 1, 0.02f);
}

} // namespace
} // namespace kerbside
