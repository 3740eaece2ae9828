/*
 * Feeds scripted presses, moves and releases to a WidgetPointer and checks which widget answers.
 * Tests build widgets in the fixture's engine. Down and Move are handed a freshly ordered widget
 * list, while Up gets none and works from what the earlier Down with the same id captured. The
 * pointer therefore carries state between calls: the captures by id and the open dropdown. Where a
 * test destroys an object, it runs an engine frame before the next tap.
 */
#include "hud/WidgetPointer.hpp"

#include "hud/WidgetOrder.hpp"

#include "core/Button.hpp"
#include "core/Dropdown.hpp"
#include "core/Engine.hpp"
#include "core/Image.hpp"
#include "core/Slider.hpp"
#include "core/Text.hpp"

#include <gtest/gtest.h>

namespace kerbside {
namespace {

// On the reference screen (scale 1), so reference pixels are window pixels.
class WidgetPointerTest : public testing::Test {
  protected:
    template <class W> W& Add(const char* name, RectLayout rect, Transform* parent = nullptr) {
        W& w = engine.CreateObject(name, parent).AddComponent<W>();
        w.rect = rect;
        return w;
    }
    // The operation keeps a reference to the caller's counter, so the counter must live as long as
    // the button can still be pressed.
    Button& AddButton(const char* name, RectLayout rect, int& presses) {
        Button& b = Add<Button>(name, rect);
        b.onClick = [&presses] { ++presses; };
        return b;
    }
    // In the window's order: what lies on top comes last.
    std::vector<Widget*> Widgets() const { return WidgetOrder::Visible(engine); }
    // Press and release at one point. The widget list is built anew for each tap, so a change of
    // order, visibility or raycastTarget made between two taps counts in the second.
    void Tap(float x, float y, WidgetPointer::PointerId id = 1) {
        pointer.Down(id, x, y, Widgets(), layout);
        pointer.Up(id, x, y, layout);
    }

    Engine engine;
    HudLayout layout{1920, 1080};
    WidgetPointer pointer;
    // A 200×100 button centred at (960, 540): x 860..1060, y 490..590.
    RectLayout centre{0.5f, 0.5f, 0, 0, 200, 100};
};

TEST_F(WidgetPointerTest, ReleaseOverTheButtonRunsItsOperationOnce) {
    int presses = 0;
    AddButton("ok", centre, presses);
    pointer.Down(1, 900, 520, Widgets(), layout);
    EXPECT_EQ(presses, 0) << "nothing happens until the pointer is let go";
    pointer.Up(1, 1000, 560, layout);
    EXPECT_EQ(presses, 1);
}

TEST_F(WidgetPointerTest, ReleaseAwayFromTheButtonDoesNothing) {
    int presses = 0;
    AddButton("ok", centre, presses);
    pointer.Down(1, 900, 520, Widgets(), layout);
    // 1300 lies 240 pixels past the button's right edge at 1060, so the release finds the pointer
    // off the widget it captured.
    pointer.Move(1, 1300, 520, Widgets(), layout);
    pointer.Up(1, 1300, 520, layout);
    EXPECT_EQ(presses, 0);
}

TEST_F(WidgetPointerTest, ButtonThatCannotBePressedDoesNothing) {
    struct Case {
        const char* what;
        void (*spoil)(Button&);
    };
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.interactable = false; }},
        {"disabled", [](Button& b) { b.enabled = false; }},
        {"hidden", [](Button& b) { b.gameObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int presses = 0;
        Button& b = AddButton("spoilt", centre, presses);
        c.spoil(b);
        Tap(960, 540);
        EXPECT_EQ(presses, 0);
        EXPECT_FALSE(b.held);
        // The button's operation refers to this pass's counter, and its box is the one the next
        // case uses, so it has to be gone before the loop goes round.
        Object::Destroy(b.gameObject());
        engine.Frame(0);
    }
}

TEST_F(WidgetPointerTest, ButtonIsHeldOnlyWhileAPointerIsDownOverIt) {
    Button& pedal = Add<Button>("gas", centre); // pedals have no operation, only held
    pointer.Down(7, 960, 540, Widgets(), layout);
    EXPECT_TRUE(pedal.held);
    // Sliding off ends the hold but not the capture: moving the same id back inside makes the
    // pedal held again without a new Down.
    pointer.Move(7, 1500, 540, Widgets(), layout);
    EXPECT_FALSE(pedal.held) << "the finger slid off";
    pointer.Move(7, 950, 530, Widgets(), layout);
    EXPECT_TRUE(pedal.held);
    pointer.Up(7, 950, 530, layout);
    EXPECT_FALSE(pedal.held);
}

TEST_F(WidgetPointerTest, TwoFingersHoldTwoPedalsAtOnce) {
    // Anchors are fractions of the screen and offsets are pixels to the centre: gas is centred at
    // (1920 - 150, 1080 - 150) = (1770, 930), brake at (150, 930). Each id keeps its own capture,
    // so letting go of one leaves the other held.
    Button& gas = Add<Button>("gas", {1, 1, -150, -150, 200, 200});
    Button& brake = Add<Button>("brake", {0, 1, 150, -150, 200, 200});
    pointer.Down(1, 1770, 930, Widgets(), layout);
    pointer.Down(2, 150, 930, Widgets(), layout);
    EXPECT_TRUE(gas.held);
    EXPECT_TRUE(brake.held);
    pointer.Up(1, 1770, 930, layout);
    EXPECT_FALSE(gas.held);
    EXPECT_TRUE(brake.held);
}

TEST_F(WidgetPointerTest, TheTopmostWidgetTakesThePointer) {
    int below = 0, above = 0;
    AddButton("below", centre, below);
    AddButton("above", centre, above);
    Tap(960, 540);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(above, 1);
}

TEST_F(WidgetPointerTest, ImageCatchingThePointerBlocksWhatLiesBelow) {
    int presses = 0;
    AddButton("request", centre, presses);
    Image& fade = Add<Image>("fade", {});
    fade.fullScreen = true;
    fade.color = {0, 0, 0, 0}; // even a clear overlay blocks while it catches the pointer
    Tap(960, 540);
    EXPECT_EQ(presses, 0);
    // With raycastTarget off the overlay still covers the screen, but the search passes over it to
    // the button.
    fade.raycastTarget = false;
    Tap(960, 540);
    EXPECT_EQ(presses, 1);
}

TEST_F(WidgetPointerTest, AWidgetOfAHigherOrderLiesOverThoseMadeAfterIt) {
    int first = 0, made = 0, later = 0;
    Image& fade = Add<Image>("fade", {});
    fade.fullScreen = true;
    fade.sortingOrder = 1;
    AddButton("first", centre, first);
    Button& laterButton = AddButton("later", centre, later);
    AddButton("made after the fade", {0, 0, 100, 100, 200, 100}, made);
    // The first tap falls where "first" and "later" overlap, the second inside the third button's
    // box, x 0..200 and y 50..150.
    Tap(960, 540);
    Tap(100, 100);
    EXPECT_EQ(first + made + later, 0) << "the fade on top takes every tap";
    std::vector<Widget*> order = Widgets();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order.back(), &fade) << "and is drawn last, over them";

    fade.raycastTarget = false;
    Tap(960, 540);
    EXPECT_EQ(later, 1) << "within one order the later made lies on top";
    EXPECT_EQ(first, 0);
    // An order below the default 0 puts the button under "first", although it was made later.
    laterButton.sortingOrder = -1;
    Tap(960, 540);
    EXPECT_EQ(first, 1);
}

TEST_F(WidgetPointerTest, TextOverAButtonDoesNotBlockIt) {
    int presses = 0;
    AddButton("request", centre, presses);
    Add<Text>("caption", centre).text = "Заказ";
    Tap(960, 540);
    EXPECT_EQ(presses, 1);
}

TEST_F(WidgetPointerTest, PictureOfAButtonPassesThePointerToIt) {
    int presses = 0;
    Button& b = AddButton("shop", centre, presses);
    // An Image catches the pointer unless told otherwise, as the fade does, but this one is a
    // child of the button, so a tap on it must count for the button.
    Add<Image>("icon", {0.5f, 0.5f, 0, 0, 80, 80}, &b.transform());
    Tap(960, 540);
    EXPECT_EQ(presses, 1);
}

TEST_F(WidgetPointerTest, SliderFollowsThePointerThatGrabbedIt) {
    Slider& wheel = Add<Slider>("wheel", {0.5f, 0.5f, 0, 0, 400, 60}); // x 760..1160
    wheel.minValue = -1;
    wheel.maxValue = 1;
    wheel.interactable = true;
    // Starts outside the slider's range, so the check on it below passes only if the callback
    // really ran.
    float reported = 99;
    wheel.onValueChanged = [&](float v) { reported = v; };
    // The knob (radius 42) travels from 802 to 1118: a quarter of the way is -0.5.
    pointer.Down(3, 881, 540, Widgets(), layout);
    EXPECT_TRUE(wheel.held);
    EXPECT_NEAR(wheel.value, -0.5f, 1e-4f);
    // The pointer is now far outside the box in both directions. The slider still follows because
    // it was captured at the press.
    pointer.Move(3, 5000, 900, Widgets(), layout);
    EXPECT_NEAR(wheel.value, 1, 1e-4f) << "dragging past the end stops at the end";
    EXPECT_NEAR(reported, 1, 1e-4f);
    pointer.Up(3, 5000, 900, layout);
    EXPECT_FALSE(wheel.held);
}

// Unlike the wheel above, this slider never has interactable set. The tap is near its right end,
// so a slider that did follow would move well away from 0.3.
TEST_F(WidgetPointerTest, GaugeSliderIgnoresThePointer) {
    Slider& gauge = Add<Slider>("gauge", centre);
    gauge.value = 0.3f;
    Tap(1050, 540);
    EXPECT_EQ(gauge.value, 0.3f);
    EXPECT_FALSE(gauge.held);
}

TEST_F(WidgetPointerTest, DropdownOpensAndTakesTheOptionTapped) {
    Dropdown& type = Add<Dropdown>("type", {0.5f, 0.2f, 0, 0, 300, 60}); // y 186..246
    type.options = {"Кнопки", "Руль", "Наклон"};
    int chosen = -1;
    type.onValueChanged = [&](int i) { chosen = i; };
    Tap(960, 216);
    ASSERT_EQ(pointer.openDropdown(), &type);
    // Rows are 60 high like the box: the first spans y 246..306, the second 306..366, so 336 is
    // the middle of the second, index 1.
    Tap(960, 246 + 60 + 30); // the second row below the box
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(type.value, 1);
    EXPECT_EQ(pointer.openDropdown(), nullptr);
}

TEST_F(WidgetPointerTest, TapOutsideAnOpenListClosesItAndTouchesNothingElse) {
    int presses = 0;
    AddButton("pause", centre, presses);
    Dropdown& type = Add<Dropdown>("type", {0.5f, 0.2f, 0, 0, 300, 60});
    type.options = {"Кнопки", "Руль"};
    Tap(960, 216);
    ASSERT_NE(pointer.openDropdown(), nullptr);
    // This point is on the button and below the list, whose two rows end at y 366. The tap is used
    // up by closing the list.
    Tap(960, 540);
    EXPECT_EQ(pointer.openDropdown(), nullptr);
    EXPECT_EQ(type.value, 0);
    EXPECT_EQ(presses, 0);
}

TEST_F(WidgetPointerTest, HeldButtonThatIsHiddenOrDestroyedIsLetGo) {
    Button& pedal = Add<Button>("gas", centre);
    pointer.Down(1, 960, 540, Widgets(), layout);
    pedal.gameObject().SetActive(false);
    pointer.Refresh();
    EXPECT_FALSE(pedal.held);
    EXPECT_FALSE(pointer.IsCaptured(1));

    pedal.gameObject().SetActive(true);
    pointer.Down(2, 960, 540, Widgets(), layout);
    Object::Destroy(pedal.gameObject());
    engine.Frame(0);
    // Refresh comes before Up so that the pointer drops the capture while the button is already
    // gone. From here on only the pointer is checked, as the pedal reference no longer names a
    // live object.
    pointer.Refresh();
    pointer.Up(2, 960, 540, layout); // must not touch the destroyed button
    EXPECT_FALSE(pointer.IsCaptured(2));
}

TEST_F(WidgetPointerTest, OperationThatDestroysItsOwnButtonIsSafe) {
    int presses = 0;
    Button& b = AddButton("once", centre, presses);
    // Replaces the counting operation with one that destroys the button while its own click is
    // still being handled. The second tap then finds nothing there.
    b.onClick = [&] {
        ++presses;
        Object::Destroy(b.gameObject());
    };
    Tap(960, 540);
    engine.Frame(0);
    Tap(960, 540);
    EXPECT_EQ(presses, 1);
}

} // namespace
} // namespace kerbside
