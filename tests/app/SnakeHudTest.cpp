#include "core/AdvertCard.hpp"
#include "core/Engine.hpp"
#include "core/Input.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/Text.hpp"
#include "core/Time.hpp"
#include "core/Widget.hpp"
#include "hub/Controller.hpp"
#include "hud/FocusNavigator.hpp"
#include "hud/HudExtras.hpp"
#include "hud/HudLayout.hpp"
#include "hud/WidgetOrder.hpp"
#include "physics/Physics.hpp"
#include "platform/GameWindow.hpp"
#include "scenes/GameScenes.hpp"
#include "services/OperatorSettings.hpp"
#include "snake/GameOver.hpp"
#include "snake/SnakeRun.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kerbside {
namespace {

// The first snake scene in an offscreen window of a given size, stepped a frame at a time and
// drawn. Set KERBSIDE_PICTURES to a folder to keep the pictures that Keep() names.
class SnakeHudTest : public testing::Test {
  protected:
    void Open(int width, int height) {
        window.reset();
        engine.reset();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SettingsStore::Install(&store);
        Input::Reset();
        AdvertCard::Clear();
        std::string error;
        OperatorSettings::Load(GameScenes::DefaultOperatorSettingsPath(), error);
        GameScenes::RegisterAll();
        engine = std::make_unique<Engine>();
        Physics::Install(*engine);
        engine->LoadSceneNow(3);
        WindowOptions options;
        options.width = width;
        options.height = height;
        options.vsync = false;
        options.keepFrames = true;
        window = GameWindow::Open(options, error);
        if (!window)
            GTEST_SKIP() << "no offscreen GL here: " << error;
        m_width = width;
        m_height = height;
    }

    void TearDown() override {
        window.reset();
        engine.reset();
        Time::SetTimeScale(1);
        AdvertCard::Clear();
        Input::Reset();
        SettingsStore::Install(nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            window->PollEvents();
            engine->Frame(1.0 / 60);
            window->Render(*engine);
        }
    }

    void Keep(const std::string& name) {
        if (const char* folder = std::getenv("KERBSIDE_PICTURES"))
            window->SaveScreenshot(std::string(folder) + "/" + name + ".png");
    }

    Widget& Named(const std::string& name) {
        for (Widget* w : engine->FindComponents<Widget>(true))
            if (w->gameObject().name == name)
                return *w;
        throw std::runtime_error("no widget " + name);
    }

    std::vector<std::uint8_t> Picture() {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        window->ReadPixels(rgba, w, h);
        return rgba;
    }

    // How many pixels of a label's box the label itself changes clearly (by more than a quarter of
    // full brightness in some colour): the frame is drawn once with its text and once without.
    // Under a curtain or a panel it changes none.
    int PixelsShownBy(const std::string& name) {
        Text& label = static_cast<Text&>(Named(name));
        const ScreenRect rect = HudLayout(m_width, m_height).RectOf(label);
        window->Render(*engine);
        const std::vector<std::uint8_t> with = Picture();
        const std::string text = label.text;
        label.text.clear();
        window->Render(*engine);
        const std::vector<std::uint8_t> without = Picture();
        label.text = text;
        if (with.size() != without.size() || with.empty())
            return -1;
        int count = 0;
        const int w = static_cast<int>(m_width), h = static_cast<int>(m_height);
        for (int y = std::max(0, static_cast<int>(rect.y)); y < std::min(h, static_cast<int>(rect.bottom()));
             ++y)
            for (int x = std::max(0, static_cast<int>(rect.x));
                 x < std::min(w, static_cast<int>(rect.right())); ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * w + x) * 4;
                for (int c = 0; c < 3; ++c)
                    if (std::abs(with[at + c] - without[at + c]) > 64) {
                        ++count;
                        break;
                    }
            }
        return count;
    }

    MemorySettingsStore store;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GameWindow> window;

  private:
    float m_width = 0, m_height = 0;
};

// Paused during the start countdown: the pause menu's curtain and panels cover the big count, the
// line of how to play and the variant's name, instead of those standing out over the menu.
TEST_F(SnakeHudTest, ThePauseMenuIsDrawnOverTheStartCountdown) {
    Open(1280, 720);
    Frames(10);
    Keep("snake-countdown");
    const char* const labels[] = {"CountOfTime", "HowToPlayTxt", "VariantTitle"};
    for (const char* name : labels)
        ASSERT_GT(PixelsShownBy(name), 200) << name << " is on screen before the pause";

    Controller::I->Pause();
    Frames(60);
    ASSERT_EQ(Time::timeScale(), 0.f) << "the pause has taken hold";
    Keep("snake-countdown-paused");
    for (const char* name : labels)
        EXPECT_EQ(PixelsShownBy(name), 0) << name << " under the pause menu";
    EXPECT_EQ(static_cast<Text&>(Named("CountOfTime")).text, "2") << "the count waits while paused";

    Controller::I->Continue();
    Frames(1);
    EXPECT_GT(PixelsShownBy("CountOfTime"), 200) << "and comes back with the game";
}

// At 16:9 and in portrait the line of how to play fits across the screen during the countdown, and
// the run's score, drawn from the go, stays on screen at a readable size clear of every other
// widget that shows while driving.
TEST_F(SnakeHudTest, TheHintAndTheScoreFitAndReadAtBothShapes) {
    constexpr float kReadablePixels = 24;
    const struct {
        const char* what;
        int width, height;
    } screens[] = {{"1280x720", 1280, 720}, {"720x1280", 720, 1280}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.what);
        Open(screen.width, screen.height);
        if (!window)
            return;
        const HudLayout layout(static_cast<float>(screen.width), static_cast<float>(screen.height));
        const ScreenRect whole = layout.Screen();
        Frames(10);
        Keep(std::string("snake-countdown-") + screen.what);
        const ScreenRect hint = layout.RectOf(Named("HowToPlayTxt"));
        EXPECT_GE(hint.x, whole.x);
        EXPECT_LE(hint.right(), whole.right());
        EXPECT_GE(
            layout.TextPixelsOf(Named("HowToPlayTxt"), static_cast<Text&>(Named("HowToPlayTxt")).fontSize),
            kReadablePixels);
        EXPECT_GT(PixelsShownBy("HowToPlayTxt"), 200);

        Frames(125);
        Keep(std::string("snake-run-") + screen.what);
        Text& score = static_cast<Text&>(Named("RunScoreTxt"));
        ASSERT_TRUE(score.isActiveAndEnabled()) << "shown from the go";
        const ScreenRect scoreRect = layout.RectOf(score);
        EXPECT_GE(scoreRect.x, whole.x);
        EXPECT_LE(scoreRect.right(), whole.right());
        EXPECT_GE(scoreRect.y, whole.y);
        EXPECT_GE(layout.TextPixelsOf(score, score.fontSize), kReadablePixels);
        EXPECT_GT(PixelsShownBy("RunScoreTxt"), 100) << "drawn, not covered";
        EXPECT_FALSE(layout.Place(HudExtras{}.ghostGapRect).Overlaps(scoreRect))
            << "the ghost's gap beside it";
        for (Widget* other : engine->FindComponents<Widget>()) {
            const ScreenRect rect = layout.RectOf(*other);
            if (other == &score || !other->isActiveAndEnabled() || rect.width >= whole.width)
                continue; // itself, hidden ones and full-screen images
            EXPECT_FALSE(rect.Overlaps(scoreRect)) << other->gameObject().name << " over the score";
        }
        const ScreenRect ghostGap = layout.Place(HudExtras().ghostGapRect);
        EXPECT_FALSE(ghostGap.Overlaps(scoreRect)) << "the gap to the ghost stands under the score";
        EXPECT_GT(ghostGap.y, scoreRect.y);
    }
}

// When the run is over, the game-over panel is on top and the keyboard's focus lands on "Заново",
// so Enter starts the next run, not the shop beside the coins.
TEST_F(SnakeHudTest, AfterTheRunEnterStartsTheNextOne) {
    Open(1280, 720);
    Frames(130);
    SnakeRun::I->gameOver->Finish();
    Frames(1);
    Keep("snake-game-over");
    const HudLayout layout(1280, 720);
    FocusNavigator navigator;
    navigator.Refresh(WidgetOrder::Visible(*engine), layout, true);
    ASSERT_TRUE(navigator.focused());
    EXPECT_EQ(navigator.focused()->gameObject().name, "RestartButton");
    EXPECT_GT(PixelsShownBy("RunScoreTxt"), 100) << "the run's score stays in sight beside the panel";
}

} // namespace
} // namespace kerbside
