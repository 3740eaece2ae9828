/*
 * Drives buttons, sliders and dropdowns directly through their methods and checks two things: the
 * resulting state and what the callbacks were told. Refused input must leave the value alone and
 * send no callback, so several tests record the calls in a list and compare it whole.
 */
#include "core/Button.hpp"
#include "core/Dropdown.hpp"
#include "core/Slider.hpp"

#include "RuntimeFixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace kerbside {
namespace {

using Widgets = RuntimeFixture;

// One way to set up a button: prepare alters a fresh button or its panel, and runs says whether a
// press should then go through.
struct PressCase {
    const char* name;
    std::function<void(Button&, SceneObject& panel)> prepare;
    bool runs;
};

TEST_F(Widgets, AButtonRunsItsOperationOnlyWhenItCanBePressed) {
    const std::vector<PressCase> cases = {
        {"ready", [](Button&, SceneObject&) {}, true},
        {"not interactable", [](Button& b, SceneObject&) { b.interactable = false; }, false},
        {"disabled", [](Button& b, SceneObject&) { b.enabled = false; }, false},
        {"hidden", [](Button& b, SceneObject&) { b.gameObject().SetActive(false); }, false},
        {"on a hidden panel", [](Button&, SceneObject& panel) { panel.SetActive(false); }, false},
        {"bound to nothing", [](Button& b, SceneObject&) { b.onClick = nullptr; }, false},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own panel and button, so a change made by one cannot leak into the
        // next.
        SceneObject& panel = engine.CreateObject("panel");
        Button& button = engine.CreateObject("button", &panel.transform()).AddComponent<Button>();
        int presses = 0;
        // Bound before prepare runs, so that the case with no binding can clear it again.
        button.onClick = [&presses] { ++presses; };
        c.prepare(button, panel);
        // The return value, the call count and CanBePressed must agree, so a caller may rely on
        // any of them.
        EXPECT_EQ(button.Press(), c.runs);
        EXPECT_EQ(presses, c.runs ? 1 : 0);
        EXPECT_EQ(button.CanBePressed(), c.runs);
    }
}

TEST_F(Widgets, AButtonMayDestroyItselfFromItsOperation) {
    Button& button = engine.CreateObject("close").AddComponent<Button>();
    int presses = 0;
    // The button is still used after Destroy, so destruction has to wait until the frame below.
    // Clearing onClick destroys the callable held there, so Press must keep the running one alive
    // until it returns.
    button.onClick = [&] {
        ++presses;
        Object::Destroy(&button.gameObject());
        button.onClick = nullptr; // the operation drops the binding it runs from
    };
    EXPECT_TRUE(button.Press());
    EXPECT_EQ(presses, 1);
    engine.Frame(kFrame);
    EXPECT_TRUE(engine.objects().empty());
}

TEST_F(Widgets, ASliderDragStaysInItsBoundsAndRoundsWholeNumbers) {
    Slider& slider = engine.CreateObject("volume").AddComponent<Slider>();
    slider.minValue = -1;
    slider.maxValue = 3;
    slider.interactable = true;
    std::vector<float> told;
    // Listeners hear the value after clamping and rounding, not the raw drag: 5 arrives as 3, and
    // 1.6 as 2 once whole numbers are on.
    slider.onValueChanged = [&told](float v) { told.push_back(v); };
    slider.Drag(5);
    EXPECT_EQ(slider.value, 3);
    slider.Drag(-7);
    EXPECT_EQ(slider.value, -1);
    // NaN compares false with both bounds, so clamping alone may not catch it. The drag must be
    // dropped, which is why the list below has three entries for four drags.
    slider.Drag(NAN);
    EXPECT_EQ(slider.value, -1);
    slider.wholeNumbers = true;
    slider.Drag(1.6f);
    EXPECT_EQ(slider.value, 2);
    EXPECT_EQ(told, (std::vector<float>{3, -1, 2}));
}

TEST_F(Widgets, ASliderIgnoresDragsWhenNotInteractableOrHidden) {
    Slider& slider = engine.CreateObject("gauge").AddComponent<Slider>();
    slider.value = 0.25f;
    // A new slider does not take drags until interactable is set, so this one has no effect.
    slider.Drag(0.75f);
    EXPECT_EQ(slider.value, 0.25f);
    slider.interactable = true;
    // Being interactable is not enough either: the object must also be active.
    slider.gameObject().SetActive(false);
    slider.Drag(0.75f);
    EXPECT_EQ(slider.value, 0.25f);
}

TEST_F(Widgets, ASlidersFillIsClampedToItsTrack) {
    Slider& slider = engine.CreateObject("timer").AddComponent<Slider>();
    slider.minValue = 10;
    slider.maxValue = 20;
    for (auto [value, fill] :
         std::vector<std::pair<float, float>>{{15, 0.5f}, {25, 1}, {0, 0}, {10, 0}, {20, 1}}) {
        // Assigning value directly bypasses the clamping in Drag, so the fill has to clamp by
        // itself: 25 gives (25 - 10) / 10 = 1.5, shown as 1, and 0 gives -1, shown as 0.
        slider.value = value;
        EXPECT_FLOAT_EQ(slider.normalizedValue(), fill) << value;
    }
    // With both bounds at 10 the range is zero and the division has no meaning; the fill must be 0
    // even though value is still 20.
    slider.maxValue = 10;
    EXPECT_EQ(slider.normalizedValue(), 0.f);
}

TEST_F(Widgets, ADropdownTakesOnlyOptionsItHas) {
    Dropdown& dropdown = engine.CreateObject("controls").AddComponent<Dropdown>();
    dropdown.options = {"arrows", "wheel", "tilt"};
    std::vector<int> told;
    dropdown.onValueChanged = [&told](int v) { told.push_back(v); };
    // With three options the valid indexes are 0 to 2, so 3 is the first one past the end.
    // Choosing 2 first makes the closing 0 a real change, which must be reported.
    for (int index : {2, -1, 3, 100, 0})
        dropdown.Choose(index);
    EXPECT_EQ(dropdown.value, 0);
    EXPECT_EQ(told, (std::vector<int>{2, 0}));
    dropdown.interactable = false;
    dropdown.Choose(1);
    EXPECT_EQ(dropdown.value, 0);
}

} // namespace
} // namespace kerbside
