/*
 * Drives the taxi with real SDL key events in an offscreen window and looks at what a player would
 * see and hear. A key event waits in the queue until a frame handles it, so each press is followed
 * by frames before anything is checked. A key stays down until its release is sent, which lets one
 * test change views while the throttle is held.
 */
#include "CityWindowFixture.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundMixer.hpp"
#include "car/CameraSwitcher.hpp"
#include "car/PlayerCar.hpp"
#include "car/SkidMarks.hpp"
#include "core/AdvertCard.hpp"
#include "core/AudioSource.hpp"
#include "core/Button.hpp"
#include "core/Camera.hpp"
#include "core/Engine.hpp"
#include "core/GuiOverlay.hpp"
#include "core/Input.hpp"
#include "core/MemorySettingsStore.hpp"
#include "physics/Physics.hpp"
#include "platform/GameWindow.hpp"
#include "scenes/GameScenes.hpp"
#include "services/OperatorSettings.hpp"

namespace kerbside {
namespace {

// The city in an offscreen window, driven from the keyboard: the taxi's three views, its skid
// marks, its engine sound and the frame-time overlay. Set KERBSIDE_PICTURES to a folder to keep
// the picture of each view.
class CarViews : public CityWindowFixture {
  protected:
    // The base leaves no window when it cannot make one, and then there is no engine to search for
    // buttons either.
    void SetUp() override {
        CityWindowFixture::SetUp();
        if (!window)
            return;
        // The first-start help would sit in front of the road.
        for (Button* button : engine->FindComponents<Button>())
            if (button->label == "Понятно")
                button->Press();
    }
    // The mixer is brought up to date after each frame; without this no voice would be heard,
    // whatever the audio sources say.
    void AfterFrame() override { sound.Update(*engine); }
    void Key(SDL_Scancode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = key;
        SDL_PushEvent(&e);
    }
    // Frames run on both sides of the release, so the press is seen as one of its own and the next
    // tap starts with the key up.
    void Tap(SDL_Scancode key) {
        Key(key, true);
        Frames(2);
        Key(key, false);
        Frames(2);
    }
    // The mean runs over every byte, alpha too: with alpha equal, a change of 4 in each colour
    // gives (4 + 4 + 4 + 0) / 4 = 3. Pictures that are empty or differ in size give 0, which fails
    // the checks for a difference.
    static float MeanDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        if (a.size() != b.size() || a.empty())
            return 0;
        double sum = 0;
        for (size_t i = 0; i < a.size(); ++i)
            sum += std::abs(int(a[i]) - int(b[i]));
        return static_cast<float>(sum / static_cast<double>(a.size()));
    }
    SceneObject& Car() { return *engine->FindWithTag("Player"); }
    const char* ActiveView() {
        Camera* camera = Camera::Active();
        return camera ? camera->gameObject().name.c_str() : "none";
    }

    SoundMixer sound;
};

TEST_F(CarViews, TheDriverGoesRoundTheThreeViewsWithTheKeyCWhileDriving) {
    Key(SDL_SCANCODE_W, true);
    Frames(90);
    const char* expected[] = {"ChaseCamera", "OrbitCamera", "InsideCamera"};
    std::vector<std::vector<std::uint8_t>> pictures;
    for (int view = 0; view < 3; ++view) {
        SCOPED_TRACE(view);
        // Lets the picture settle after the switch. The tap at the end of each round moves on to
        // the next view, so the third one comes back to the first.
        Frames(20);
        EXPECT_STREQ(ActiveView(), expected[view]);
        Keep(std::string("car-view-") + expected[view]);
        pictures.push_back(Picture());
        Tap(SDL_SCANCODE_C);
    }
    EXPECT_STREQ(ActiveView(), "ChaseCamera") << "round to the first view again";
    EXPECT_GT(Car().GetComponent<PlayerCar>()->speed(), 20) << "it was driving all the while";
    EXPECT_GT(MeanDifference(pictures[0], pictures[1]), 3);
    EXPECT_GT(MeanDifference(pictures[1], pictures[2]), 3);
    EXPECT_GT(MeanDifference(pictures[0], pictures[2]), 3);
}

TEST_F(CarViews, ASlideLeavesSkidMarksAndTheEngineIsHeardFollowingTheRevs) {
    auto* source = Car().GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    Frames(30);
    // Read before the throttle is pressed, as the mark to compare the driving pitch with.
    float idlePitch = source->pitch;
    EXPECT_GE(sound.audibleVoiceCount(), 1) << "the engine idles";
    Key(SDL_SCANCODE_W, true);
    Frames(150);
    EXPECT_GT(source->pitch, idlePitch + 0.1f);
    auto* marks = Car().GetComponent<SkidMarks>();
    ASSERT_NE(marks, nullptr);
    // Taken after the run-up, so marks laid while pulling away are not credited to the braking.
    int before = marks->marksLaid();
    // Brakes and handbrake hard on until the taxi stands: the wheels lock and slide.
    Key(SDL_SCANCODE_W, false);
    Key(SDL_SCANCODE_S, true);
    Key(SDL_SCANCODE_SPACE, true);
    auto* car = Car().GetComponent<PlayerCar>();
    // The limit on frames ends the loop even if the taxi never slows down.
    for (int i = 0; i < 240 && car->speed() > 3; ++i)
        Frames(1);
    Key(SDL_SCANCODE_S, false);
    Key(SDL_SCANCODE_SPACE, false);
    EXPECT_GT(marks->marksLaid(), before + 3);
    Frames(60); // the smoke clears; the streaks stay behind the car
    Keep("car-skid-marks");
    bool overlay = false;
    // The overlay is known only by its text, so every box is searched for it.
    for (const auto& box : GuiOverlay::boxes())
        overlay = overlay || box.text.find(" fps)") != std::string::npos;
    EXPECT_TRUE(overlay) << "the frame-time overlay is up";
}

TEST_F(CarViews, ShiftOrNBurnsNitro) {
    auto* car = Car().GetComponent<PlayerCar>();
    for (SDL_Scancode key : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_N}) {
        SCOPED_TRACE(SDL_GetScancodeName(key));
        Key(key, true);
        Frames(1);
        EXPECT_TRUE(Input::GetButton("Nitro"));
        // Released before the next key is tried, or Shift would still hold the button down for N.
        Key(key, false);
        Frames(1);
        EXPECT_FALSE(Input::GetButton("Nitro"));
    }
    // The loop above proves only that the keys reach the button. A set amount and a second stretch
    // of full throttle show that holding it really uses nitro up.
    car->nitro = 50;
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_LSHIFT, true);
    Frames(60);
    EXPECT_LT(car->nitro, 50);
}

} // namespace
} // namespace kerbside
