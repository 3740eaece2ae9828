#include "core/AudioListener.hpp"
#include "core/Time.hpp"
#include "hub/Menu.hpp"
#include "support/HubFixture.hpp"

namespace kerbside {
namespace {

class PauseTest : public HubFixture {
  protected:
    bool AllPausedWidgetsShown() const {
        return Shown(hub().panelPocup) && Shown(hub().typeUpravlen) && Shown(hub().selectMobileType) &&
               Shown(hub().continueBut) && Shown(hub().exitToTheMainMenu);
    }
    bool AnyPausedWidgetShown() const {
        return Shown(hub().panelPocup) || Shown(hub().typeUpravlen) || Shown(hub().selectMobileType) ||
               Shown(hub().continueBut) || Shown(hub().exitToTheMainMenu);
    }
    void PauseFully() {
        Press(hub().pauseBut);
        ASSERT_TRUE(RunUntil([] { return Time::timeScale() == 0; }, 1));
    }
};

TEST_F(PauseTest, PressingPauseHidesItAtOnceAndClosesTheCurtainInAThirdOfASecond) {
    Press(hub().plusButtonPocup);
    ASSERT_TRUE(Shown(hub().closePocupPanel));
    Press(hub().pauseBut);
    EXPECT_FALSE(Shown(hub().pauseBut));
    EXPECT_FALSE(Shown(hub().closePocupPanel));
    EXPECT_TRUE(Shown(hub().imageForPause));
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_EQ(hub().imageForPause->fillAmount, 0) << "the curtain starts to close after its first wait";

    int frames = 0;
    while (Time::timeScale() != 0 && frames < 60) {
        EXPECT_FALSE(Shown(hub().continueBut));
        EXPECT_FALSE(Shown(hub().exitToTheMainMenu));
        Frame();
        ++frames;
    }
    // 3 × frame time per step: 20 steps of 1/60 s.
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 21);
    EXPECT_GE(hub().imageForPause->fillAmount, 1);
    EXPECT_TRUE(AllPausedWidgetsShown());
    EXPECT_FALSE(Shown(hub().closePocupPanel)) << "the shop shows without its close button while paused";
}

TEST_F(PauseTest, WhilePausedNoPhysicsStepRunsAndNoTimedWaitEnds) {
    Press(hub().getRequestBut);
    RunFor(0.1);
    PauseFully();
    std::uint64_t steps = engine->physicsSteps();
    float alpha = hub().blackColorImage->color.a;
    double gameTime = Time::timeAsDouble();
    RunFor(2);
    EXPECT_EQ(engine->physicsSteps(), steps);
    EXPECT_EQ(hub().blackColorImage->color.a, alpha);
    EXPECT_EQ(Time::timeAsDouble(), gameTime);
    EXPECT_FALSE(Shown(hub().cancelRequestBut));
}

TEST_F(PauseTest, ContinueRestoresTheRunningStateAndTheNextPauseStartsFromAnOpenCurtain) {
    PauseFully();
    Press(hub().continueBut);
    EXPECT_EQ(hub().imageForPause->fillAmount, 0);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FALSE(AnyPausedWidgetShown());
    EXPECT_FALSE(Shown(hub().imageForPause));
    EXPECT_TRUE(Shown(hub().pauseBut));
    std::uint64_t steps = engine->physicsSteps();
    RunFor(0.1);
    EXPECT_GT(engine->physicsSteps(), steps);

    Press(hub().pauseBut);
    RunFor(0.2);
    EXPECT_GT(hub().imageForPause->fillAmount, 0);
    EXPECT_LT(hub().imageForPause->fillAmount, 1);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(PauseTest, ExitToTheMenuFromThePauseLoadsSceneZeroRunning) {
    PauseFully();
    Press(hub().exitToTheMainMenu);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(AudioListener::pause());
    Frame();
    EXPECT_EQ(engine->activeSceneIndex(), 0);
    EXPECT_NE(engine->FindComponent<Menu>(), nullptr);
    EXPECT_FALSE(Controller::I) << "the city's hub went with its scene";
}

} // namespace
} // namespace kerbside
