/*
 * Exercises the focus that lets keys and a gamepad work the on-screen controls. A test places
 * widgets in an engine, hands them to the navigator through Refresh together with whether the
 * player is driving, then sends SDL events or direct moves and reads back which control has the
 * focus and which were pressed. Widgets shown, hidden or added later reach the navigator with the
 * next Refresh. HandleEvent's result matters as much as the focus: true means the event was used
 * up, false that it is left for the car or the game.
 */
#include "hud/FocusNavigator.hpp"

#include "core/Button.hpp"
#include "core/Engine.hpp"
#include "core/Image.hpp"
#include "core/Slider.hpp"
#include "services/KeyBindings.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace kerbside {
namespace {

// On the reference screen (scale 1), so reference pixels are window pixels.
class FocusNavigatorTest : public testing::Test {
  protected:
    // Offsets are from the middle of the screen with y growing downwards. Creation order matters
    // where panels are involved, as later widgets are drawn over earlier ones. A click appends the
    // name and a space to pressed, so that string records both the order and the number of
    // presses.
    Button& AddButton(const std::string& name, float x, float y) {
        Button& b = engine.CreateObject(name).AddComponent<Button>();
        b.rect = {0.5f, 0.5f, x, y, 200, 100};
        b.onClick = [this, name] { pressed += name + " "; };
        return b;
    }
    void Refresh(bool driving = false) {
        navigator.Refresh(engine.FindComponents<Widget>(), layout, driving);
    }
    // An empty string stands for no focused control.
    std::string Focused() const {
        Widget* w = navigator.focused();
        return w ? w->gameObject().name : "";
    }
    static SDL_Event Key(SDL_Scancode key, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = key;
        e.key.keysym.mod = mod;
        return e;
    }
    static SDL_Event Pad(SDL_GameControllerButton button) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = static_cast<Uint8>(button);
        return e;
    }
    // Takes a push from -1 to 1 and scales it to SDL's signed 16-bit range, so -1 becomes -32767
    // and still fits. On SDL's vertical axes negative is up.
    static SDL_Event Stick(SDL_GameControllerAxis axis, float value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = static_cast<Sint16>(value * 32767);
        return e;
    }
    // A plus of buttons round a middle one, and one far off down and to the right.
    void BuildCross() {
        AddButton("up", 0, -200);
        AddButton("left", -400, 0);
        AddButton("middle", 0, 0);
        AddButton("right", 400, 0);
        AddButton("down", 0, 200);
        AddButton("far", 600, 400);
    }
    // Six buttons make a full round in six steps, so ten are enough to reach any of them from
    // anywhere. The assertion leaves only this helper, not the test that called it.
    void FocusOn(const std::string& name) {
        for (int i = 0; i < 10 && Focused() != name; ++i)
            navigator.Step(1);
        ASSERT_EQ(Focused(), name);
    }

    // Declared before the navigator and so destroyed after it: the widgets outlive the object that
    // points at them.
    Engine engine;
    HudLayout layout{1920, 1080};
    FocusNavigator navigator;
    std::string pressed;
};

TEST_F(FocusNavigatorTest, FocusGoesToTheNearestControlInThePressedDirection) {
    BuildCross();
    Refresh();
    struct Case {
        const char* from;
        FocusNavigator::Direction direction;
        const char* to;
    };
    using D = FocusNavigator::Direction;
    // From "right", both "down" and "far" have their middles about 447 px away: one is 200 below
    // and 400 aside, the other 400 below and 200 aside. "far" is expected, so lying aside must
    // count for more than lying further ahead.
    const Case cases[] = {
        {"middle", D::Up, "up"},
        {"middle", D::Down, "down"},
        {"middle", D::Left, "left"},
        {"middle", D::Right, "right"},
        {"up", D::Down, "middle"},
        {"right", D::Down, "far"},
        {"left", D::Right, "middle"},
        {"far", D::Up, "right"},
        {"right", D::Down, "far"},
        // At an edge the focus stays.
        {"up", D::Up, "up"},
        {"left", D::Left, "left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " → " + c.to);
        FocusOn(c.from);
        navigator.Move(c.direction);
        EXPECT_EQ(Focused(), c.to);
    }
}

TEST_F(FocusNavigatorTest, KeysAndPadMoveThePressAndStepInReadingOrder) {
    BuildCross();
    Refresh();
    ASSERT_EQ(Focused(), "up") << "a menu starts on its first control in reading order";
    ASSERT_TRUE(navigator.FocusRect().has_value()) << "and shows it";
    struct Case {
        SDL_Event event;
        const char* focus;
    };
    // The cases form one sequence, each starting from the focus the last one left. A held stick
    // moves the focus once: going from -0.9 to -1.0 does nothing, and only after a return to 0
    // does the next push count.
    const Case cases[] = {
        {Key(SDL_SCANCODE_DOWN), "middle"},
        {Key(SDL_SCANCODE_RIGHT), "right"},
        {Pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT), "middle"},
        {Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN), "down"},
        {Stick(SDL_CONTROLLER_AXIS_LEFTY, -0.9f), "middle"},
        {Stick(SDL_CONTROLLER_AXIS_LEFTY, -1.0f), "middle"}, // still the same push
        {Stick(SDL_CONTROLLER_AXIS_LEFTY, 0.0f), "middle"},
        {Stick(SDL_CONTROLLER_AXIS_LEFTY, -0.9f), "up"},
        {Key(SDL_SCANCODE_TAB), "left"},
        {Key(SDL_SCANCODE_TAB, KMOD_LSHIFT), "up"},
        {Key(SDL_SCANCODE_TAB, KMOD_LSHIFT), "far"}, // wraps round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        EXPECT_TRUE(navigator.HandleEvent(c.event)) << "a menu's keys do not reach the car";
        EXPECT_EQ(Focused(), c.focus);
    }
    EXPECT_EQ(pressed, "");
    // The focus is on "far" after the wrap. In a menu it stays after a press, so Enter, Space and
    // A all press the same button.
    const SDL_Event presses[] = {Key(SDL_SCANCODE_RETURN), Key(SDL_SCANCODE_SPACE),
                                 Pad(SDL_CONTROLLER_BUTTON_A)};
    for (const SDL_Event& e : presses)
        navigator.HandleEvent(e);
    EXPECT_EQ(pressed, "far far far ");
}

// The pause menu: its buttons lie on the curtain beside the shop panel, whose buttons are drawn over it.
TEST_F(FocusNavigatorTest, ControlsUnderAPanelCannotBeFocusedAndTheTopmostPanelHasTheFocus) {
    AddButton("hud", -800, 0);
    Image& curtain = engine.CreateObject("curtain").AddComponent<Image>();
    curtain.fullScreen = true;
    // Lies on the curtain but below the shop, which reaches 280 px down from the middle while this
    // button starts at 400, so it stays within reach.
    Button& resume = AddButton("resume", -200, 450);
    resume.cancel = true;
    Image& shop = engine.CreateObject("shop").AddComponent<Image>();
    shop.rect = {0.5f, 0.5f, 0, 0, 1000, 560};
    AddButton("item", 0, 0);
    AddButton("underBox", 100, 50);
    // Covers the middle of "underBox", yet that button must stay focusable, because an image this
    // small does not count as a panel.
    Image& box = engine.CreateObject("box").AddComponent<Image>();
    box.rect = {0.5f, 0.5f, 100, 50, 100, 100}; // small: a box, not a panel
    Refresh(true);
    EXPECT_TRUE(navigator.menuMode()) << "a panel over the drive makes the arrows the menu's";
    EXPECT_EQ(Focused(), "item") << "the focus starts on the topmost panel";
    // The order runs down the screen: "item" at 0, "underBox" at 50, "resume" at 450, then round
    // again. "hud" is level with "item" and further left, so it would turn up here if the curtain
    // did not shut it out.
    std::string seen;
    for (int i = 0; i < 4; ++i) {
        navigator.Step(1);
        seen += Focused() + " ";
    }
    EXPECT_EQ(seen, "underBox resume item underBox ") << "never the HUD under the curtain";
    // The focus is on "underBox" at this point, so these presses reach "resume" through its cancel
    // flag and not through the focus.
    navigator.HandleEvent(Key(SDL_SCANCODE_ESCAPE));
    navigator.HandleEvent(Pad(SDL_CONTROLLER_BUTTON_B));
    EXPECT_EQ(pressed, "resume resume ") << "Esc and B take the panel's way back";

    // A full-screen image created last covers everything before it, which leaves "yes" as the only
    // control in reach; a step then comes back to it.
    Image& question = engine.CreateObject("question").AddComponent<Image>();
    question.fullScreen = true;
    AddButton("yes", 0, 0);
    Refresh(true);
    EXPECT_EQ(Focused(), "yes") << "a dialog that comes up takes the focus";
    navigator.Step(1);
    EXPECT_EQ(Focused(), "yes") << "and keeps it";
    // With the dialog hidden and the curtain and shop no longer catching clicks, no panel is left
    // over the drive. The small box is still there and does not bring menu mode back.
    question.gameObject().SetActive(false);
    curtain.raycastTarget = shop.raycastTarget = false; // see-through veils
    Refresh(true);
    EXPECT_FALSE(navigator.menuMode());
}

// The settings screen: a row of two toggles under a wide slider whose middle lies just left of the
// right toggle's.
TEST_F(FocusNavigatorTest, LeftGoesToTheControlBesideNotToOneAboveThatIsBarelyLeft) {
    Slider& slider = engine.CreateObject("slider").AddComponent<Slider>();
    slider.rect = {0.5f, 0.5f, 300, -170, 600, 44};
    slider.interactable = true;
    AddButton("mute", -320, -80);
    AddButton("frameTime", 320, -80);
    Refresh();
    // The focus starts on the slider, the topmost control. "frameTime" is only 20 px aside of its
    // middle and "mute" 620, so Down goes to "frameTime".
    navigator.Move(FocusNavigator::Direction::Down);
    ASSERT_EQ(Focused(), "frameTime");
    // The slider's middle is nearer, 20 px left and 90 up, against 640 px left for "mute". "mute"
    // wins because it lies level with the focus.
    navigator.Move(FocusNavigator::Direction::Left);
    EXPECT_EQ(Focused(), "mute");
    navigator.Move(FocusNavigator::Direction::Up);
    EXPECT_EQ(Focused(), "slider") << "with nothing straight ahead, the nearest that is ahead at all";
}

// The end of a snake run: its panel comes up in the middle while the HUD's buttons, drawn after it,
// stay beside it; the focus goes onto the panel's own buttons, whatever the HUD had.
TEST_F(FocusNavigatorTest, APanelThatComesUpTakesTheFocusFromTheHudButtonsBesideIt) {
    Image& over = engine.CreateObject("gameOver").AddComponent<Image>();
    over.rect = {0.5f, 0.5f, 0, 0, 820, 620};
    over.gameObject().SetActive(false);
    Button& restart = AddButton("restart", -190, 200);
    // As a child of the panel, the button is hidden and shown with it. That leaves "camera" as the
    // only control for the Tab below.
    restart.transform().SetParent(&over.transform());
    AddButton("camera", 800, -100);
    Refresh(true);
    navigator.HandleEvent(Key(SDL_SCANCODE_TAB));
    ASSERT_EQ(Focused(), "camera");
    over.gameObject().SetActive(true);
    Refresh(true);
    EXPECT_EQ(Focused(), "restart");
    navigator.HandleEvent(Pad(SDL_CONTROLLER_BUTTON_A));
    EXPECT_EQ(pressed, "restart ");
}

TEST_F(FocusNavigatorTest, WhileDrivingTheArrowsDriveAndTabShowsTheFocus) {
    AddButton("request", 700, 300);
    AddButton("pause", -800, -400);
    Refresh(true);
    EXPECT_FALSE(navigator.FocusRect().has_value()) << "no focus in the way of the drive";
    // With no focus shown, each of these must come back unused so that it still reaches the car or
    // the game.
    const SDL_Event driving[] = {Key(SDL_SCANCODE_UP),
                                 Key(SDL_SCANCODE_LEFT),
                                 Key(SDL_SCANCODE_SPACE),
                                 Key(SDL_SCANCODE_ESCAPE), // no way back here: it is the game's pause
                                 Pad(SDL_CONTROLLER_BUTTON_A),
                                 Pad(SDL_CONTROLLER_BUTTON_B),
                                 Pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                                 Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                                 Stick(SDL_CONTROLLER_AXIS_LEFTX, 1)};
    for (const SDL_Event& e : driving)
        EXPECT_FALSE(navigator.HandleEvent(e));
    EXPECT_EQ(pressed, "") << "nothing pressed while no focus is shown";
    EXPECT_FALSE(navigator.FocusRect().has_value()) << "steering does not bring up a focus";

    EXPECT_TRUE(navigator.HandleEvent(Key(SDL_SCANCODE_TAB)));
    ASSERT_TRUE(navigator.FocusRect().has_value());
    EXPECT_EQ(Focused(), "pause");
    // The D-pad was left to the game before; now that Tab has brought up a focus, the same pad
    // moves it.
    navigator.HandleEvent(Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    EXPECT_EQ(Focused(), "request");
    navigator.HandleEvent(Key(SDL_SCANCODE_RETURN));
    EXPECT_EQ(pressed, "request ");
    EXPECT_FALSE(navigator.FocusRect().has_value()) << "the focus goes with the press";
    // The press on "request" hid the focus, so A alone would do nothing. The shoulder brings it
    // back, this time on "pause".
    navigator.HandleEvent(Pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
    navigator.HandleEvent(Pad(SDL_CONTROLLER_BUTTON_A));
    EXPECT_EQ(pressed, "request pause ") << "the shoulders step the focus, A presses a shown one";
}

// A focus brought up in the street lands on the screen's main action, not on the first button read.
TEST_F(FocusNavigatorTest, TheFirstFocusLandsOnTheMainAction) {
    AddButton("pause", -800, -400);
    AddButton("shop", 800, -400);
    // Reading order would give "pause", as both other buttons are higher up; focusFirst overrides
    // that.
    AddButton("request", 700, -250).focusFirst = true;
    Refresh(true);
    navigator.HandleEvent(Key(SDL_SCANCODE_TAB));
    EXPECT_EQ(Focused(), "request");
    navigator.HandleEvent(Key(SDL_SCANCODE_RETURN));
    EXPECT_EQ(pressed, "request ");
}

// Esc, the pause key and B use the key up only when they press a way back.
TEST_F(FocusNavigatorTest, TheWayBackUsesTheKeyUpOnlyWhenThereIsOne) {
    Button& understood = AddButton("understood", 0, 0);
    understood.cancel = true;
    Refresh(false);
    // The pause key is read from the default bindings, so the test follows a changed default.
    const SDL_Event backs[] = {Key(SDL_SCANCODE_ESCAPE),
                               Key(static_cast<SDL_Scancode>(KeyBindings().keys[KeyBindings::Pause])),
                               Pad(SDL_CONTROLLER_BUTTON_B)};
    for (const SDL_Event& e : backs)
        EXPECT_TRUE(navigator.HandleEvent(e));
    EXPECT_EQ(pressed, "understood understood understood ");
    // No Refresh follows, so the flag has to be read at the moment of the key press and not
    // remembered from the last Refresh.
    understood.cancel = false;
    for (const SDL_Event& e : backs)
        EXPECT_FALSE(navigator.HandleEvent(e)) << "left to the game's pause";
    EXPECT_EQ(pressed, "understood understood understood ");
}

TEST_F(FocusNavigatorTest, ControlsThatCannotBePressedAreSkipped) {
    // The hidden, greyed and notice buttons lie straight below "a" at 200, 300 and 350 px, all
    // nearer than "b" at 500, so reaching "b" proves that each of them was passed over.
    AddButton("a", 0, -200);
    AddButton("hidden", 0, 0).gameObject().SetActive(false);
    AddButton("greyed", 0, 100).interactable = false;
    AddButton("notice", 0, 150).notice = true;
    AddButton("b", 0, 300);
    Refresh();
    navigator.Move(FocusNavigator::Direction::Down);
    EXPECT_EQ(Focused(), "b");
}

TEST_F(FocusNavigatorTest, FocusedSliderTakesLeftAndRightAsItsValue) {
    Slider& volume = engine.CreateObject("volume").AddComponent<Slider>();
    volume.rect = {0.5f, 0.5f, 0, 0, 600, 40};
    volume.interactable = true;
    volume.value = 0.5f;
    AddButton("below", 0, 200);
    Refresh();
    ASSERT_EQ(Focused(), "volume");
    // One press changes the value by 0.1. From 0.6, six presses to the left reach 0, and the last
    // two must neither go below it nor move the focus away. Up and down are not the slider's, so
    // Down still leaves it.
    navigator.HandleEvent(Key(SDL_SCANCODE_RIGHT));
    EXPECT_FLOAT_EQ(volume.value, 0.6f);
    for (int i = 0; i < 8; ++i)
        navigator.HandleEvent(Pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    EXPECT_FLOAT_EQ(volume.value, 0.f) << "and stops at its end";
    EXPECT_EQ(Focused(), "volume");
    navigator.HandleEvent(Key(SDL_SCANCODE_DOWN));
    EXPECT_EQ(Focused(), "below");
}

} // namespace
} // namespace kerbside
