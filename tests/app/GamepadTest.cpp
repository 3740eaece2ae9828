/*
 * These tests plug virtual SDL pads into a real window on an offscreen driver and check what the
 * menu, the hints, the button bindings and the snake scene make of them. Input set on a pad goes
 * through the window's event poll into Input and the focus navigator, then through one engine
 * frame, which is why the helpers step whole frames. Settings, bindings, the advert card and Input
 * are process-wide, so the fixture resets them before and after each test. The last test needs no
 * window and checks how stored pad buttons are read back.
 */
#include "hud/ControlHints.hpp"
#include "input/PadGlyphs.hpp"
#include "platform/GameWindow.hpp"

#include "core/AdvertCard.hpp"
#include "core/Button.hpp"
#include "core/Engine.hpp"
#include "core/Image.hpp"
#include "core/Input.hpp"
#include "core/Log.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/SettingsStore.hpp"
#include "hub/KeyBindingsPanel.hpp"
#include "hub/SettingsPanel.hpp"
#include "physics/Physics.hpp"
#include "scenes/MenuSceneBuilder.hpp"
#include "scenes/SnakeSceneBuilder.hpp"
#include "services/GameSettings.hpp"
#include "services/KeyBindings.hpp"
#include "services/PadBindings.hpp"
#include "snake/GameOver.hpp"
#include "snake/SnakeRun.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace kerbside {
namespace {

// The main menu in a window on the offscreen video driver, driven with SDL's virtual gamepads: a
// pad is plugged in, its buttons pressed and let go, and what the window makes of it is looked at.
class GamepadTest : public testing::Test {
  protected:
    // The driver names must be in the environment before the window opens, since SDL reads them
    // when it starts video and audio. The global state is put back to defaults first, so the
    // window and the menu do not start from what an earlier test left.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // An offscreen window never has the keyboard's focus, and SDL drops a pad's input while no
        // window of the game has it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        Input::Reset();
        AdvertCard::Clear();
        // Only a pointer to the fixture's own store is handed over, so TearDown has to uninstall
        // it before the fixture is destroyed.
        SettingsStore::Install(&store);
        GameSettings::Current() = GameSettings();
        KeyBindings::Current() = KeyBindings();
        PadBindings::Current() = PadBindings();
        WindowOptions options;
        options.width = 1280;
        options.height = 720;
        options.vsync = false;
        std::string error;
        window = GameWindow::Open(options, error);
        // Skipping leaves SetUp at once and the test body does not run, but TearDown still does,
        // so it has to cope with a null window.
        if (!window)
            GTEST_SKIP() << "no offscreen GL here: " << error;
        MenuSceneBuilder::Build(engine);
        Frame();
    }
    void TearDown() override {
        // Detaching a device shifts the indices of those after it, so the loop counts down: with
        // two devices it visits 1, then 0.
        for (int i = SDL_NumJoysticks(); i-- > 0;)
            if (SDL_JoystickIsVirtual(i))
                SDL_JoystickDetachVirtual(i);
        pad = nullptr;
        window.reset();
        SettingsStore::Install(nullptr);
        KeyBindings::Current() = KeyBindings();
        PadBindings::Current() = PadBindings();
        AdvertCard::Clear();
        Input::Reset();
    }

    // Plugs in a pad (an Xbox one unless the ids say otherwise) and lets the window see it come.
    void Plug(Uint16 vendor = 0x045e, Uint16 product = 0x028e) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        // With the controller type and the full counts of axes and buttons, SDL's own enum values
        // serve directly as the indices that Press and the axis calls pass.
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.vendor_id = vendor;
        desc.product_id = product;
        // This is a device index, which detaching asks for. Setting buttons and axes takes an
        // opened joystick instead, so both are kept.
        padIndex = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(padIndex, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(padIndex);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        Frame();
    }
    void Unplug() {
        // The handle is closed before the device goes, and the frame at the end lets the window
        // poll the removal.
        SDL_JoystickClose(pad);
        pad = nullptr;
        ASSERT_EQ(SDL_JoystickDetachVirtual(padIndex), 0) << SDL_GetError();
        Frame();
    }
    // Presses a button down and lets it go, a frame each.
    void Press(SDL_GameControllerButton button) {
        // The virtual pad holds state, not a queue of presses. Setting 1 and then 0 with no frame
        // between would leave nothing changed at the next poll, and the press would be lost.
        SDL_JoystickSetVirtualButton(pad, button, 1);
        Frame();
        SDL_JoystickSetVirtualButton(pad, button, 0);
        Frame();
    }
    // Polling comes first so the engine's frame sees this frame's input, and Input::EndFrame comes
    // last so that input is still there while the engine and the drawing run.
    void Frame() {
        window->PollEvents();
        engine.Frame(1.0 / 60);
        window->Render(engine);
        Input::EndFrame();
    }
    // Returns an empty name when nothing has the focus, so callers can compare without a null
    // check.
    std::string Focused() const {
        Widget* w = window->navigator().focused();
        return w ? w->gameObject().name : "";
    }
    // Looks through the images, hidden ones included, and answers for the first whose object has
    // the name. A name that is not found fails the test, so a misspelt one cannot pass as merely
    // hidden.
    bool Shown(const std::string& name) {
        for (Image* image : engine.FindComponents<Image>(true))
            if (image->gameObject().name == name)
                return image->gameObject().activeInHierarchy();
        ADD_FAILURE() << "no " << name;
        return false;
    }
    // Moves the focus down the menu until it is on `name`.
    void FocusDownTo(const std::string& name) {
        // Twelve presses bound the search, so a name the focus cannot reach ends in a failed
        // assertion and not in an endless loop. No press is made if the focus is there already.
        for (int i = 0; i < 12 && Focused() != name; ++i)
            Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        ASSERT_EQ(Focused(), name);
    }

    MemorySettingsStore store;
    Engine engine;
    std::unique_ptr<GameWindow> window;
    SDL_Joystick* pad = nullptr;
    int padIndex = -1;
};

TEST_F(GamepadTest, ThePadMovesTheFocusPressesWithAAndGoesBackWithB) {
    Plug();
    ASSERT_EQ(window->padCount(), 1);
    const std::string first = Focused();
    ASSERT_FALSE(first.empty()) << "the menu has a focus from the start";
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_NE(Focused(), first) << "the d-pad moves it";
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(Focused(), first) << "and back";

    FocusDownTo("SettingsButton");
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(Shown("SettingsBackdrop")) << "A pressed the focused button";
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(Shown("SettingsBackdrop")) << "B went back";
}

TEST_F(GamepadTest, TheLeftStickMovesTheFocusOnceAPush) {
    Plug();
    const std::string first = Focused();
    // SDL axes run from -32768 to 32767 with positive Y pointing down, so 30000 is nearly a full
    // push down and -30000 the same push up.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 30000);
    Frame();
    const std::string second = Focused();
    EXPECT_NE(second, first);
    Frame();
    Frame();
    EXPECT_EQ(Focused(), second) << "a stick held down moves one step";
    // The stick has to pass through the centre, with a frame to notice it, before the next push
    // can count as a new one.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frame();
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -30000);
    Frame();
    EXPECT_EQ(Focused(), first);
}

TEST_F(GamepadTest, APadPluggedInLaterOrAgainWorksAndOneUnpluggedIsLetGo) {
    EXPECT_EQ(window->padCount(), 0);
    Plug();
    EXPECT_EQ(window->padCount(), 1);
    Unplug();
    EXPECT_EQ(window->padCount(), 0);
    Plug();
    EXPECT_EQ(window->padCount(), 1);
    // Only the events are polled here, not a whole frame, so Pause is read before the engine acts
    // on it and before Input::EndFrame.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    window->PollEvents();
    EXPECT_TRUE(Input::GetButton("Pause")) << "Start pauses, on the pad plugged in again";
}

TEST_F(GamepadTest, TheHintsShowThePadsGlyphsWhileAPadIsUsedAndTheKeysOtherwise) {
    Plug();
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_TRUE(window->gamepadInUse());
    EXPECT_NE(ControlHints::MenuText(true).find("A нажать"), std::string::npos);
    EXPECT_NE(ControlHints::DrivingText(true).find("RT/LT газ/тормоз"), std::string::npos);
    // The key event is built by hand and queued, and the next frame's poll picks it up like a real
    // one.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_DOWN;
    SDL_PushEvent(&key);
    Frame();
    EXPECT_FALSE(window->gamepadInUse()) << "a key brings the keys' hints back";
    // The first pad goes before the other kind comes, so the style checked below can only be the
    // second pad's.
    Unplug();

    Plug(0x054c, 0x09cc); // a PlayStation 4 pad
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_EQ(window->padStyle(), PadGlyphs::Style::PlayStation);
    EXPECT_EQ(PadBindings::ControlName(PadBindings::A), "✕");
    EXPECT_NE(ControlHints::MenuText(true).find("✕ нажать   ○ назад"), std::string::npos);
    EXPECT_NE(ControlHints::DrivingText(true).find("R2/L2 газ/тормоз"), std::string::npos);
}

TEST_F(GamepadTest, ThePadsHintsLeaveWithThePad) {
    Plug();
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    // Being in use beforehand is asserted, as otherwise the false after unplugging would prove
    // nothing.
    ASSERT_TRUE(window->gamepadInUse());
    Unplug();
    EXPECT_FALSE(window->gamepadInUse()) << "with no pad left the hints name the keys";
}

TEST_F(GamepadTest, ABindingsButtonTakesTheNextPadButtonRefusesATakenOneAndBKeepsTheOld) {
    Plug();
    KeyBindingsPanel* panel = engine.FindComponent<KeyBindingsPanel>(true);
    ASSERT_NE(panel, nullptr);
    panel->Open();
    // Pressing the row starts the wait for a button, and the frame after it lets the panel bring
    // its prompt up to date.
    ASSERT_TRUE(panel->padRows[PadBindings::Nitro]->Press());
    Frame();
    EXPECT_NE(panel->prompt->text.find("Нитро"), std::string::npos) << "the prompt asks for a button";
    Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(PadBindings::Current().controls[PadBindings::Nitro], PadBindings::RightShoulder);
    // Reading the bindings back from the store shows the choice was written there and not just
    // changed in memory.
    EXPECT_EQ(PadBindings::Load(store).controls[PadBindings::Nitro], PadBindings::RightShoulder) << "saved";
    EXPECT_EQ(panel->padRows[PadBindings::Nitro]->label, "Нитро: RB");

    // Taken already, then given up with B: camera keeps Y.
    panel->RebindPad(PadBindings::Camera);
    Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_TRUE(PadBindings::Current().refused);
    EXPECT_EQ(PadBindings::Current().awaiting, PadBindings::Camera) << "still waiting for a free one";
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(PadBindings::Current().awaiting, PadBindings::kNoAction);
    EXPECT_EQ(PadBindings::Current().controls[PadBindings::Camera], PadBindings::Y);
    EXPECT_TRUE(Shown("KeyBindingsBackdrop")) << "B gave up the waiting, not the screen";

    // A trigger can be chosen too.
    panel->RebindPad(PadBindings::Handbrake);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Frame();
    EXPECT_TRUE(PadBindings::Current().refused) << "the left trigger brakes";
    panel->Close();

    // The new button drives: RB is nitro, X no longer.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    // X is polled alone first and stays down, so the nitro that appears after the right shoulder
    // goes down can come from that button only.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, 1);
    window->PollEvents();
    EXPECT_FALSE(Input::GetButton("Nitro"));
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
    window->PollEvents();
    EXPECT_TRUE(Input::GetButton("Nitro"));
}

TEST_F(GamepadTest, AtTheEndOfASnakeRunAPlaysItAgain) {
    store.SetInt("Reclam", 1); // no advert in the way
    Log::SetQuiet(true);
    Physics::Install(engine);
    // The scene registry is static and outlives the engine, so it is emptied before the snake
    // scenes go in and again at the end.
    Engine::ClearSceneRegistry();
    SnakeSceneBuilder::RegisterSnakeScenes();
    engine.LoadSceneNow(SnakeSceneBuilder::kFirstSceneIndex);
    Plug();
    // 150 frames of 1/60 s play 2.5 seconds of the run before it is ended.
    for (int i = 0; i < 150; ++i)
        Frame();
    SnakeRun* ended = SnakeRun::I.get();
    ASSERT_NE(ended, nullptr);
    // A score other than zero makes the zero checked below a sign of a new run.
    ended->score = 3;
    ended->gameOver->Finish();
    Frame();
    ASSERT_TRUE(Shown("PanelGameOver"));
    EXPECT_EQ(Focused(), "RestartButton") << "the panel's own button, not the HUD's beside it";
    Press(SDL_CONTROLLER_BUTTON_A);
    Frame();
    // The run is looked up again, because the pointer taken earlier belongs to the scene that was
    // replaced.
    ASSERT_NE(SnakeRun::I.get(), nullptr);
    EXPECT_TRUE(SnakeRun::I->flagCheck) << "a new run, on a new load of the scene";
    EXPECT_EQ(SnakeRun::I->score, 0);
    EXPECT_FALSE(Shown("PanelGameOver"));
    Engine::ClearSceneRegistry();
    Log::SetQuiet(false);
}

TEST(PadBindingsTest, StoredButtonsAreReadSafely) {
    struct Case {
        const char* what;
        int nitro;
        bool kept;
    };
    const Case cases[] = {
        {"a free button", PadBindings::RightShoulder, true},
        {"the d-pad, the menus'", PadBindings::DpadUp, false},
        {"B, going back", PadBindings::B, false},
        {"another action's", PadBindings::A, false},
        {"no control at all", 99, false},
        {"negative", -3, false},
    };
    for (const Case& c : cases) {
        MemorySettingsStore store;
        // A full set of defaults is saved first and nitro alone is overwritten, so whatever
        // differs on reading comes from that one value.
        PadBindings().Save(store);
        store.SetInt(PadBindings::Key(PadBindings::Nitro), c.nitro);
        const PadBindings read = PadBindings::Load(store);
        // A refused value falls back to nitro's default: 99 reads as the default, while the right
        // shoulder reads as itself.
        EXPECT_EQ(read.controls[PadBindings::Nitro],
                  c.kept ? c.nitro : PadBindings().controls[PadBindings::Nitro])
            << c.what;
        // The handbrake's default is A, so in the case where nitro claims A this shows the
        // handbrake keeps its button and nitro gives way.
        EXPECT_EQ(read.controls[PadBindings::Handbrake], PadBindings::A) << c.what;
    }
}

} // namespace
} // namespace kerbside
