/*
 * Plays the city, the main menu and a snake run first with the keyboard alone and then with a pad
 * alone, to show that panels can be reached, answered and left with either. Hands turns a move
 * into SDL input and calls the fixture's frame function after the press and again after the
 * release. The tests then read the focused widget's name, the visible panels and the game's own
 * state. In the city, a held throttle shows whether a panel keeps the car still.
 */
#include "CityWindowFixture.hpp"

#include "car/PlayerCar.hpp"
#include "core/AdvertCard.hpp"
#include "core/Button.hpp"
#include "core/Dropdown.hpp"
#include "core/Engine.hpp"
#include "core/Image.hpp"
#include "core/Input.hpp"
#include "core/Log.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/SettingsStore.hpp"
#include "core/Time.hpp"
#include "hub/CityButtons.hpp"
#include "hub/Controller.hpp"
#include "hub/SceneNumbers.hpp"
#include "hub/SettingsKeys.hpp"
#include "physics/Physics.hpp"
#include "physics/Rigidbody.hpp"
#include "platform/GameWindow.hpp"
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
#include <functional>
#include <memory>
#include <string>

namespace kerbside {
namespace {

enum class Device { Keys, Pad };

// The result ends up in the names of the instantiated tests, where gtest accepts only letters,
// digits and underscores and wants each name different.
std::string Name(Device d) {
    return d == Device::Keys ? "keys" : "pad";
}

// The player's hands on one device: the same moves said with the keyboard or with a pad (SDL's
// virtual one), pushed through the real window's event handling.
class Hands {
  public:
    // Only remembers the device. The fixtures build their hands before a window is opened, so
    // plugging in waits for Plug.
    explicit Hands(Device device) : m_device(device) {}
    ~Hands() { Unplug(); }

    bool Plug() {
        // The keyboard needs no device, so this counts as success.
        if (m_device != Device::Pad)
            return true;
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.vendor_id = 0x045e;
        desc.product_id = 0x028e;
        m_index = SDL_JoystickAttachVirtualEx(&desc);
        m_pad = m_index >= 0 ? SDL_JoystickOpen(m_index) : nullptr;
        return m_pad != nullptr;
    }
    // May run twice, from TearDown and then from the destructor, so the handle and the index are
    // cleared once used. The joystick is closed before its device is detached.
    void Unplug() {
        if (m_pad)
            SDL_JoystickClose(m_pad);
        m_pad = nullptr;
        if (m_index >= 0)
            SDL_JoystickDetachVirtual(m_index);
        m_index = -1;
    }

    // Presses and lets go, a frame each (the `frame` call steps the game).
    void Confirm(const std::function<void()>& frame) {
        Tap(SDL_SCANCODE_RETURN, SDL_CONTROLLER_BUTTON_A, frame);
    }
    void Back(const std::function<void()>& frame) {
        Tap(SDL_SCANCODE_ESCAPE, SDL_CONTROLLER_BUTTON_B, frame);
    }
    // On the keyboard this is the same Escape as Back, and the game decides by what is open; a pad
    // has a button for each, Start here and B there.
    void Pause(const std::function<void()>& frame) {
        Tap(SDL_SCANCODE_ESCAPE, SDL_CONTROLLER_BUTTON_START, frame);
    }
    void Up(const std::function<void()>& frame) {
        Tap(SDL_SCANCODE_UP, SDL_CONTROLLER_BUTTON_DPAD_UP, frame);
    }
    void Down(const std::function<void()>& frame) {
        Tap(SDL_SCANCODE_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN, frame);
    }
    // The next of the HUD's buttons while driving.
    void Next(const std::function<void()>& frame) {
        Tap(SDL_SCANCODE_TAB, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, frame);
    }
    // Full throttle held down (W, the right trigger) or let go.
    void Throttle(bool held) {
        // One event or one axis value is enough to hold the throttle, as it lasts until the
        // opposite is sent. 32767 is the top of SDL's signed 16-bit axis.
        if (m_device == Device::Keys)
            PushKey(SDL_SCANCODE_W, held ? SDL_KEYDOWN : SDL_KEYUP);
        else
            SDL_JoystickSetVirtualAxis(m_pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, held ? 32767 : 0);
    }

  private:
    static void PushKey(SDL_Scancode key, Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = key;
        SDL_PushEvent(&e);
    }
    void Tap(SDL_Scancode key, SDL_GameControllerButton button, const std::function<void()>& frame) {
        if (m_device == Device::Keys) {
            PushKey(key, SDL_KEYDOWN);
            frame();
            PushKey(key, SDL_KEYUP);
            frame();
            return;
        }
        // Setting a virtual button only changes the state SDL reads at its next update. Set and
        // cleared without a frame between, the press would never be seen.
        SDL_JoystickSetVirtualButton(m_pad, button, 1);
        frame();
        SDL_JoystickSetVirtualButton(m_pad, button, 0);
        frame();
    }

    Device m_device;
    SDL_Joystick* m_pad = nullptr;
    int m_index = -1;
};

// Every screen of the city, reached and left by one device alone, from a new player's first start
// (the first-run card up), with a held throttle that must not move the car under any panel.
class PanelInputTest : public CityWindowFixture, public testing::WithParamInterface<Device> {
  protected:
    // The constructor runs before SetUp, so the hint and the stored value are in place before the
    // base fixture starts its work.
    PanelInputTest() {
        // An offscreen window never has the keyboard's focus, and SDL drops a pad's input while no
        // window of the game has it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        store.SetInt(SettingsKeys::kAdvertsRemoved, 1); // no advert between the screens
    }
    void SetUp() override {
        CityWindowFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked about
        // here before going on.
        if (IsSkipped())
            return;
        ASSERT_TRUE(hands.Plug()) << SDL_GetError();
        Frames(30);
    }
    void TearDown() override {
        // Let go while the device is still plugged in, for a test that stopped with the throttle
        // held.
        hands.Throttle(false);
        hands.Unplug();
        CityWindowFixture::TearDown();
    }
    std::function<void()> Frame() {
        return [this] { Frames(1); };
    }
    std::string Focused() const {
        Widget* w = window->navigator().focused();
        return w ? w->gameObject().name : "";
    }
    // An empty reference counts as not shown, and so does a panel that is active itself but sits
    // under a hidden parent.
    static bool Shown(const Ref<Image>& image) { return image && image->gameObject().activeInHierarchy(); }
    static bool Shown(const Ref<Button>& button) {
        return button && button->gameObject().activeInHierarchy();
    }
    bool CardUp() const {
        Controller& hub = *Controller::I;
        return hub.cityButtons && hub.cityButtons->panelWithText &&
               hub.cityButtons->panelWithText->gameObject().activeInHierarchy();
    }
    float Speed() const { return Controller::I->rb->velocity().magnitude(); }
    // Holds the throttle for a second: whether the car moved (more than a push of the springs).
    bool ThrottleMovesTheCar() {
        const Vector3 before = Controller::I->rb->gameObject().transform().position();
        hands.Throttle(true);
        Frames(60);
        hands.Throttle(false);
        // Two frames let the release reach the car before the next move of the test.
        Frames(2);
        const Vector3 after = Controller::I->rb->gameObject().transform().position();
        return (after - before).magnitude() > 0.5f;
    }
    // Moves the focus with Up (or Down) until it is on a control whose name starts so.
    void MoveTo(const std::string& name, bool up) {
        // rfind from position 0 can match only at the start, so this compares a prefix: "CoinPack"
        // would accept "CoinPack2". Eight moves are the limit, so a control that can't be reached
        // ends in a failure and not an endless loop.
        for (int i = 0; i < 8 && Focused().rfind(name, 0) != 0; ++i)
            up ? hands.Up(Frame()) : hands.Down(Frame());
        // A failed ASSERT leaves only this helper and the test goes on, so later failures may just
        // follow from this one.
        ASSERT_EQ(Focused().rfind(name, 0), 0u) << Focused();
    }
    // Steps with Tab or the right shoulder button, and unlike MoveTo wants the whole name.
    void NextTo(const std::string& name) {
        for (int i = 0; i < 8 && Focused() != name; ++i)
            hands.Next(Frame());
        ASSERT_EQ(Focused(), name);
    }
    void CloseCard() {
        ASSERT_TRUE(CardUp());
        // The focus has to start on the closing button, because the single press below goes to
        // whatever has it.
        EXPECT_EQ(Focused(), "CloseInformationButton");
        hands.Confirm(Frame());
        Frames(2);
        ASSERT_FALSE(CardUp()) << "Понятно closes the first-run card";
    }

    // gtest sets the parameter before it builds the fixture, so GetParam can already be used here.
    Hands hands{GetParam()};
};

TEST_P(PanelInputTest, TheFirstRunCardHoldsTheCarStillAndGoesWithOnePress) {
    ASSERT_TRUE(CardUp());
    EXPECT_FALSE(ThrottleMovesTheCar()) << "the throttle held under the card drives nothing";
    CloseCard();
    // This also backs the check above: a throttle that never worked would have passed it too.
    EXPECT_TRUE(ThrottleMovesTheCar()) << "and drives once it is gone";
}

TEST_P(PanelInputTest, WithNoPanelUpOnePressTakesTheOfferedTrip) {
    CloseCard();
    Controller& hub = *Controller::I;
    ASSERT_TRUE(Shown(hub.requestButton));
    EXPECT_EQ(Focused(), "GetRequestButton") << "the focus waits on the trip on offer";
    hands.Confirm(Frame());
    EXPECT_FALSE(Shown(hub.requestButton)) << "Enter or A took the trip, without a Tab first";
    // Three seconds of frames, since the button for cancelling need not appear at once.
    Frames(180);
    EXPECT_TRUE(Shown(hub.cancelRequestButton)) << "and the trip is on";
}

TEST_P(PanelInputTest, TheShopHoldsTheCarAndItsQuestionStartsOnNo) {
    CloseCard();
    Controller& hub = *Controller::I;
    const int coins = 5000;
    // A known balance makes an unwanted purchase show up as a change in the coins.
    hub.wallet.Restore(coins);
    NextTo("PlusShopButton");
    hands.Confirm(Frame());
    Frames(3);
    ASSERT_TRUE(Shown(hub.shopPanel)) << "the shop opened";
    EXPECT_FALSE(ThrottleMovesTheCar()) << "the throttle held under the shop drives nothing";
    MoveTo("CoinPack", false);
    hands.Confirm(Frame()); // an item: the question comes up
    Frames(2);
    // With the focus on No, pressing twice in haste declines.
    EXPECT_EQ(Focused(), "ConfirmPurchaseNo");
    hands.Confirm(Frame()); // a second press does not buy
    Frames(2);
    EXPECT_EQ(hub.wallet.coins(), coins) << "two presses bought nothing";
    EXPECT_TRUE(Shown(hub.shopPanel)) << "the question went, the shop stays";
    hands.Back(Frame());
    Frames(3);
    EXPECT_FALSE(Shown(hub.shopPanel)) << "the way back closes the shop";
    EXPECT_TRUE(ThrottleMovesTheCar());
}

TEST_P(PanelInputTest, ThePauseMenusDropDownOpensAndChoosesAndThePauseKeyGoesOn) {
    CloseCard();
    Controller& hub = *Controller::I;
    hands.Pause(Frame());
    Frames(40);
    // Frames keep running at time scale 0, which is how the menu can still answer the moves below.
    ASSERT_EQ(Time::timeScale(), 0.f) << "paused";
    ASSERT_TRUE(hub.selectMobileType);
    const int before = hub.selectMobileType->value;
    MoveTo("SelectMobileType", true);
    hands.Confirm(Frame());
    EXPECT_EQ(hub.selectMobileType->value, before) << "a press opens the list, it does not step the value";
    EXPECT_EQ(window->navigator().openList(), hub.selectMobileType.get());
    // The list opens on the current value, so one Down and a press choose the next, going round
    // after the last: with three options, 2 gives (2 + 1) % 3 = 0.
    hands.Down(Frame());
    hands.Confirm(Frame());
    EXPECT_EQ(hub.selectMobileType->value,
              (before + 1) % static_cast<int>(hub.selectMobileType->options.size()));
    EXPECT_EQ(window->navigator().openList(), nullptr) << "choosing closes the list";
    hands.Pause(Frame());
    Frames(40);
    EXPECT_EQ(Time::timeScale(), 1.f) << "the pause key goes on with the drive";
    EXPECT_TRUE(ThrottleMovesTheCar());
}

TEST_P(PanelInputTest, AnAdvertCardHoldsTheCarAndClosesWithAPress) {
    CloseCard();
    int closed = 0;
    AdvertCard::State card;
    card.kind = AdvertCard::Kind::Interstitial;
    card.closableAfter = 0;
    // The callback refers to a local variable, so the card has to be closed before the test
    // returns.
    card.onClose = [&] { ++closed; };
    AdvertCard::Show(card);
    Frames(2);
    hands.Throttle(true);
    Frames(3);
    // Read while the throttle is still held; after the release a pedal of 0 would prove nothing.
    EXPECT_EQ(Input::drive().pedal(), 0.f) << "the throttle held under the card reaches nothing";
    hands.Throttle(false);
    Frames(1);
    hands.Confirm(Frame());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(AdvertCard::showing());
}

// The main menu's settings and the snake's end of a run, by one device alone.
class MenuPanelInputTest : public testing::TestWithParam<Device> {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        Input::Reset();
        AdvertCard::Clear();
        // The store is installed for the whole process but belongs to this fixture, so TearDown
        // installs null before it is destroyed.
        SettingsStore::Install(&store);
        // Settings and bindings are shared between tests, so each test starts from the defaults.
        GameSettings::Current() = GameSettings();
        KeyBindings::Current() = KeyBindings();
        PadBindings::Current() = PadBindings();
        WindowOptions options;
        options.width = 1280;
        options.height = 720;
        options.vsync = false;
        std::string error;
        window = GameWindow::Open(options, error);
        if (!window)
            GTEST_SKIP() << "no offscreen GL here: " << error;
        ASSERT_TRUE(hands.Plug()) << SDL_GetError();
    }
    void TearDown() override {
        // The pad is unplugged while the window is still open.
        hands.Unplug();
        window.reset();
        Engine::ClearSceneRegistry();
        SettingsStore::Install(nullptr);
        AdvertCard::Clear();
        Input::Reset();
        // Undone here and not in the test that silences the log, so that it also happens when an
        // ASSERT ends that test early.
        Log::SetQuiet(false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            window->PollEvents();
            engine.Frame(1.0 / 60);
            window->Render(engine);
            // Comes last, so that what was polled at the top is still there while the engine steps
            // and the window draws.
            Input::EndFrame();
        }
    }
    std::function<void()> Frame() {
        return [this] { Frames(1); };
    }
    std::string Focused() const {
        Widget* w = window->navigator().focused();
        return w ? w->gameObject().name : "";
    }
    bool Shown(const std::string& name) {
        // Hidden objects are searched too, so a closed panel gives false and only a name that does
        // not exist fails the test.
        for (Image* image : engine.FindComponents<Image>(true))
            if (image->gameObject().name == name)
                return image->gameObject().activeInHierarchy();
        ADD_FAILURE() << "no " << name;
        return false;
    }
    // Moves down (wrapping round nowhere) until the focus is on `name`.
    bool DownTo(const std::string& name) {
        // Collects the names passed on the way, so that a failure shows where the focus went.
        std::string seen;
        for (int i = 0; i < 16 && Focused() != name; ++i) {
            seen += Focused() + " ";
            hands.Down(Frame());
        }
        if (Focused() != name)
            ADD_FAILURE() << "went through " << seen;
        return Focused() == name;
    }

    MemorySettingsStore store;
    Engine engine;
    std::unique_ptr<GameWindow> window;
    Hands hands{GetParam()};
};

TEST_P(MenuPanelInputTest, UpAndDownReachTheKeysScreenInTheSettingsAndTheWayBackLeavesBoth) {
    MenuSceneBuilder::Build(engine);
    Frames(2);
    ASSERT_TRUE(DownTo("SettingsButton"));
    hands.Confirm(Frame());
    ASSERT_TRUE(Shown("SettingsBackdrop"));
    ASSERT_TRUE(DownTo("KeyBindingsButton")) << "Down alone reaches Клавиши";
    hands.Confirm(Frame());
    EXPECT_TRUE(Shown("KeyBindingsBackdrop"));
    // Each Back closes one layer: the keys screen goes first and the settings behind it stay.
    hands.Back(Frame());
    EXPECT_FALSE(Shown("KeyBindingsBackdrop"));
    EXPECT_TRUE(Shown("SettingsBackdrop"));
    hands.Back(Frame());
    EXPECT_FALSE(Shown("SettingsBackdrop"));
}

TEST_P(MenuPanelInputTest, TheSnakesEndOfRunStartsOnAgainAndOnePressPlaysAgain) {
    Log::SetQuiet(true);
    Physics::Install(engine);
    // The registry is emptied before the snake scenes are registered, and both must happen before
    // a scene is loaded by its index.
    Engine::ClearSceneRegistry();
    SnakeSceneBuilder::RegisterSnakeScenes();
    engine.LoadSceneNow(SnakeSceneBuilder::kFirstSceneIndex);
    Frames(150);
    // A player who looked at the HUD's buttons during the run.
    hands.Next(Frame());
    SnakeRun* ended = SnakeRun::I.get();
    ASSERT_NE(ended, nullptr);
    ended->score = 3;
    // Ends the run directly, with no need to steer the snake into anything.
    ended->gameOver->Finish();
    Frames(2);
    // An advert may come before the panel. Its clock is moved on 0.1 s a round and it is closed as
    // soon as it allows; 600 rounds, or 60 s of that clock, are the limit.
    for (int i = 0; i < 600 && AdvertCard::showing(); ++i) {
        AdvertCard::Advance(0.1);
        if (AdvertCard::canClose())
            AdvertCard::Close();
        Frames(1);
    }
    ASSERT_TRUE(Shown("PanelGameOver"));
    EXPECT_EQ(Focused(), "RestartButton") << "the panel's own button, not the HUD's beside it";
    hands.Confirm(Frame());
    Frames(2);
    // Read again from I, because the old pointer may not outlast the restart.
    ASSERT_NE(SnakeRun::I.get(), nullptr);
    EXPECT_TRUE(SnakeRun::I->flagCheck) << "a new run";
    EXPECT_FALSE(Shown("PanelGameOver"));
}

INSTANTIATE_TEST_SUITE_P(ByKeysAndByPad, MenuPanelInputTest, testing::Values(Device::Keys, Device::Pad),
                         [](const testing::TestParamInfo<Device>& tested) { return Name(tested.param); });

INSTANTIATE_TEST_SUITE_P(ByKeysAndByPad, PanelInputTest, testing::Values(Device::Keys, Device::Pad),
                         [](const testing::TestParamInfo<Device>& tested) { return Name(tested.param); });

} // namespace
} // namespace kerbside
