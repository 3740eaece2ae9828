#include "core/AudioListener.hpp"
#include "core/Input.hpp"
#include "core/Time.hpp"
#include "hub/CityButtons.hpp"
#include "hub/Menu.hpp"
#include "support/HubFixture.hpp"

namespace kerbside {
namespace {

class PauseTest : public HubFixture {
  public:
    bool AllPausedWidgetsShown() const {
        return Shown(hub().shopPanel) && Shown(hub().controlTypeText) && Shown(hub().selectMobileType) &&
               Shown(hub().continueButton) && Shown(hub().exitToTheMainMenu);
    }
    bool AnyPausedWidgetShown() const {
        return Shown(hub().shopPanel) || Shown(hub().controlTypeText) || Shown(hub().selectMobileType) ||
               Shown(hub().continueButton) || Shown(hub().exitToTheMainMenu);
    }
    void PauseFully() {
        Press(hub().pauseButton);
        ASSERT_TRUE(RunUntil([] { return Time::timeScale() == 0; }, 1));
    }
};

TEST_F(PauseTest, PressingPauseHidesItAtOnceAndClosesTheCurtainInAThirdOfASecond) {
    Press(hub().openShopButton);
    ASSERT_TRUE(Shown(hub().closeShopButton));
    Press(hub().pauseButton);
    EXPECT_FALSE(Shown(hub().pauseButton));
    EXPECT_FALSE(Shown(hub().closeShopButton));
    EXPECT_TRUE(Shown(hub().imageForPause));
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_EQ(hub().imageForPause->fillAmount, 0) << "the curtain starts to close after its first wait";

    int frames = 0;
    while (Time::timeScale() != 0 && frames < 60) {
        EXPECT_FALSE(Shown(hub().continueButton));
        EXPECT_FALSE(Shown(hub().exitToTheMainMenu));
        Frame();
        ++frames;
    }
    // 3 × frame time per step: 20 steps of 1/60 s.
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 21);
    EXPECT_GE(hub().imageForPause->fillAmount, 1);
    EXPECT_TRUE(AllPausedWidgetsShown());
    EXPECT_FALSE(Shown(hub().closeShopButton)) << "the shop shows without its close button while paused";
}

// The first-start information panel and the shop are never on screen together: the shop puts the
// information away, and it is there again once the shop has gone, by pausing or by "+".
TEST_F(PauseTest, TheShopPutsTheInformationPanelAwayUntilItCloses) {
    const Ref<Image>& information = hub().cityButtons->panelWithText;
    ASSERT_TRUE(Shown(information));
    struct Way {
        const char* what;
        void (*open)(PauseTest&);
        void (*close)(PauseTest&);
    };
    const Way ways[] = {
        {"pause", [](PauseTest& t) { t.PauseFully(); },
         [](PauseTest& t) { t.Press(t.hub().continueButton); }},
        {"+", [](PauseTest& t) { t.Press(t.hub().openShopButton); },
         [](PauseTest& t) { t.Press(t.hub().closeShopButton); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        way.open(*this);
        Frame();
        EXPECT_TRUE(Shown(hub().shopPanel));
        EXPECT_FALSE(Shown(information));
        RunFor(0.5);
        EXPECT_FALSE(Shown(information));
        way.close(*this);
        RunFor(0.5);
        EXPECT_FALSE(Shown(hub().shopPanel));
        EXPECT_TRUE(Shown(information));
    }
    // Closed for good, it stays closed.
    hub().cityButtons->CloseInformationText();
    PauseFully();
    Press(hub().continueButton);
    RunFor(0.5);
    EXPECT_FALSE(Shown(information));
}

TEST_F(PauseTest, WhilePausedNoPhysicsStepRunsAndNoTimedWaitEnds) {
    Press(hub().requestButton);
    RunFor(0.1);
    PauseFully();
    std::uint64_t steps = engine->physicsSteps();
    float alpha = hub().blackColorImage->color.a;
    double gameTime = Time::timeAsDouble();
    RunFor(2);
    EXPECT_EQ(engine->physicsSteps(), steps);
    EXPECT_EQ(hub().blackColorImage->color.a, alpha);
    EXPECT_EQ(Time::timeAsDouble(), gameTime);
    EXPECT_FALSE(Shown(hub().cancelRequestButton));
}

TEST_F(PauseTest, ContinueRestoresTheRunningStateAndTheNextPauseStartsFromAnOpenCurtain) {
    PauseFully();
    Press(hub().continueButton);
    EXPECT_EQ(hub().imageForPause->fillAmount, 0);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FALSE(AnyPausedWidgetShown());
    EXPECT_FALSE(Shown(hub().imageForPause));
    EXPECT_TRUE(Shown(hub().pauseButton));
    std::uint64_t steps = engine->physicsSteps();
    RunFor(0.1);
    EXPECT_GT(engine->physicsSteps(), steps);

    Press(hub().pauseButton);
    RunFor(0.2);
    EXPECT_GT(hub().imageForPause->fillAmount, 0);
    EXPECT_LT(hub().imageForPause->fillAmount, 1);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(PauseTest, ExitToTheMenuFromThePauseLoadsSceneZeroRunning) {
    PauseFully();
    Press(hub().exitToTheMainMenu);
    // The clock and the sound are back before the frame that changes the scene, so the menu does
    // not start frozen or silent.
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(AudioListener::pause());
    Frame();
    EXPECT_EQ(engine->activeSceneIndex(), 0);
    EXPECT_NE(engine->FindComponent<Menu>(), nullptr);
    EXPECT_FALSE(Controller::I) << "the city's hub went with its scene";
}

} // namespace
} // namespace kerbside

namespace kerbside {
namespace {

// Esc goes into the pause menu and, once it is up, back to the play; a key held down does not
// flip the pause every frame.
TEST_F(PauseTest, EscPausesAndEscAgainContinues) {
    auto tapEsc = [this] {
        Input::SetButton("Pause", true);
        Frame();
        Input::SetButton("Pause", false);
        Frame();
    };
    tapEsc();
    EXPECT_TRUE(Shown(hub().imageForPause));
    ASSERT_TRUE(RunUntil([this] { return Shown(hub().continueButton); }, 1));
    EXPECT_EQ(Time::timeScale(), 0);

    Input::SetButton("Pause", true);
    for (int i = 0; i < 5; ++i)
        Frame();
    Input::SetButton("Pause", false);
    Frame();
    EXPECT_FALSE(Shown(hub().continueButton));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(Shown(hub().pauseButton));
}

} // namespace
} // namespace kerbside

namespace kerbside {
namespace {

// Esc, and Esc again while the curtain is still coming down: the second press is not lost, the
// play goes on as soon as the menu is up, curtain and all put away. A third press takes the second
// back (the player meant to pause after all).
TEST_F(PauseTest, AnEscWhileTheCurtainComesDownGoesOnAsSoonAsTheMenuIsUp) {
    auto tapEsc = [this] {
        Input::SetButton("Pause", true);
        Frame();
        Input::SetButton("Pause", false);
        Frame();
    };
    tapEsc();
    ASSERT_GT(hub().imageForPause->fillAmount, 0);
    ASSERT_LT(hub().imageForPause->fillAmount, 1);
    tapEsc();
    ASSERT_TRUE(RunUntil([this] { return Shown(hub().pauseButton); }, 1)) << "the play goes on";
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Shown(hub().imageForPause));
    EXPECT_FALSE(AnyPausedWidgetShown());

    tapEsc();
    tapEsc();
    tapEsc();
    ASSERT_TRUE(RunUntil([this] { return Shown(hub().continueButton); }, 1));
    RunFor(0.3);
    EXPECT_EQ(Time::timeScale(), 0) << "Esc three times: paused after all";
}

} // namespace
} // namespace kerbside

namespace kerbside {
namespace {

// A pause taken while a pick-up or delivery fade has the screen dark: the menu is not drawn under
// the black. The fade is away while paused and back, as dark as it was, when the play goes on.
TEST_F(PauseTest, APauseDuringTheFadeShowsTheMenuAndTheFadeComesBackAfter) {
    Image& fade = *hub().blackColorImage;
    fade.color = {0, 0, 0, 1};
    PauseFully();
    ASSERT_TRUE(RunUntil([this] { return Shown(hub().continueButton); }, 1));
    EXPECT_FALSE(Shown(hub().blackColorImage)) << "the menu shows, not the black";

    Press(hub().continueButton);
    EXPECT_TRUE(Shown(hub().blackColorImage));
    EXPECT_EQ(fade.color.a, 1) << "the fade goes on from where it stopped";
}

} // namespace
} // namespace kerbside
