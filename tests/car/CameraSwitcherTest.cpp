/*
 * Checks that a switcher keeps one of several views on by enabling and disabling the components on
 * each view object. The fixture builds three views, the switcher and an on-screen button; tests
 * then change the view through the input button, the on-screen button or Select, and read the
 * result from Shown and Camera::Active. Start-up happens in the first frame, so a choice made
 * before it must survive.
 */
#include "car/CameraSwitcher.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "car/VehicleWorld.hpp"
#include "core/Button.hpp"
#include "core/Camera.hpp"
#include "core/Input.hpp"

namespace kerbside {
namespace {

using test::VehicleTest;
using test::VehicleWorld;

// Stands in for a view's follow behaviour: it only has to be switched with its camera.
class FollowMarker : public Component {};

class CameraSwitcherTest : public VehicleTest {
  protected:
    void SetUp() override {
        VehicleTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            SceneObject& view = world.engine.CreateObject("View" + std::to_string(i));
            view.AddComponent<FollowMarker>();
            // Filled in the same order as views, so switcher->current() indexes both lists.
            cameras.push_back(&view.AddComponent<Camera>());
            views.emplace_back(view);
        }
        switcher = &world.engine.CreateObject("Switcher").AddComponent<CameraSwitcher>();
        switcher->cameras = views;
        button = &world.engine.CreateObject("CameraButton").AddComponent<Button>();
        switcher->BindButton(*button);
    }
    // Which views have every component on, as a list of 0/1.
    std::vector<int> Shown() const {
        // A view counts as shown only if all its components are on; switching the camera without
        // its follow behaviour would read as 0. Every view must still exist, since each Ref is
        // dereferenced.
        std::vector<int> shown;
        for (const auto& view : views) {
            bool on = true;
            for (const auto& c : view->components())
                on = on && c->enabled;
            shown.push_back(on ? 1 : 0);
        }
        return shown;
    }
    void PressC() {
        Input::SetButton(CameraSwitcher::kNextCameraButton, true);
        world.Frame();
        Input::SetButton(CameraSwitcher::kNextCameraButton, false);
        // The released frame makes the next call a fresh press; without it the button would count
        // as held and switch only once.
        world.Frame();
    }

    VehicleWorld world;
    std::vector<Ref<SceneObject>> views;
    std::vector<Camera*> cameras;
    CameraSwitcher* switcher = nullptr;
    Button* button = nullptr;
};

TEST_F(CameraSwitcherTest, StartsOnTheFirstViewWithTheOthersSwitchedOff) {
    world.Frame();
    EXPECT_EQ(Shown(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(Camera::Active(), cameras[0]);
}

TEST_F(CameraSwitcherTest, TheNextCameraButtonGoesRoundTheViewsOneAtATime) {
    world.Frame();
    // The fourth press goes one past the wrap, to show that the round starts again.
    const std::vector<std::vector<int>> expected = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        PressC();
        EXPECT_EQ(Shown(), expected[i]);
        EXPECT_EQ(Camera::Active(), cameras[static_cast<size_t>(switcher->current())]);
    }
}

TEST_F(CameraSwitcherTest, HoldingTheButtonSwitchesOnce) {
    world.Frame();
    Input::SetButton(CameraSwitcher::kNextCameraButton, true);
    world.Run(1);
    EXPECT_EQ(switcher->current(), 1);
}

TEST_F(CameraSwitcherTest, TheHudButtonSwitchesToo) {
    world.Frame();
    EXPECT_EQ(button->label, "Камера");
    // No frame runs between the presses, so each one must switch at once: 0 to 1, then 2, then
    // back to 0.
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 0}));
    button->Press();
    button->Press();
    EXPECT_EQ(Shown(), (std::vector<int>{1, 0, 0}));
}

TEST_F(CameraSwitcherTest, AViewChosenBeforeTheFirstFrameIsTheOneShown) {
    switcher->Select(2);
    world.Frame();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 1}));
    // With three views -1 wraps to 2, and 4 wraps to 1.
    switcher->Select(-1);
    EXPECT_EQ(switcher->current(), 2) << "wrapped into range";
    switcher->Select(4);
    EXPECT_EQ(switcher->current(), 1);
}

TEST_F(CameraSwitcherTest, ADestroyedViewIsSkippedWithoutHarm) {
    Object::Destroy(views[1].get());
    world.Frame();
    PressC();
    // The destroyed view keeps its place in the order, so the first press lands on it and the
    // second reaches view 2.
    EXPECT_EQ(switcher->current(), 1);
    EXPECT_EQ(Camera::Active(), nullptr)
        << "nothing left to show there: the window falls back on its own view";
    PressC();
    EXPECT_EQ(Camera::Active(), cameras[2]);
}

} // namespace
} // namespace kerbside
