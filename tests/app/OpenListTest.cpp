#include "platform/GameWindow.hpp"

#include "core/Button.hpp"
#include "core/Camera.hpp"
#include "core/Dropdown.hpp"
#include "core/Engine.hpp"
#include "core/Input.hpp"
#include "hud/HudLayout.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace kerbside {
namespace {

// The open list of a drop-down, drawn in a window on the offscreen video driver, over a panel of
// buttons like the pause menu's chooser over the shop.
class OpenListTest : public testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Input::Reset();
        WindowOptions options;
        options.width = 640;
        options.height = 360;
        options.vsync = false;
        options.keepFrames = true; // the test reads the picture back
        std::string error;
        window = GameWindow::Open(options, error);
        if (!window)
            GTEST_SKIP() << "no offscreen GL here: " << error;
        engine.CreateObject("camera").AddComponent<Camera>();
        below = &engine.CreateObject("below").AddComponent<Button>();
        below->rect = {0.5f, 0.5f, 0, 120, 1200, 500};
        chooser = &engine.CreateObject("chooser").AddComponent<Dropdown>();
        chooser->rect = {0.5f, 0, 0, 190, 420, 80};
        chooser->options = {"Кнопки", "Руль", "Наклон"};
    }
    void TearDown() override {
        window.reset();
        Input::Reset();
    }
    std::vector<std::uint8_t> Draw() {
        window->Render(engine);
        std::vector<std::uint8_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(window->ReadPixels(pixels, w, h));
        return pixels;
    }
    void Click(float x, float y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<int>(x);
            e.button.y = static_cast<int>(y);
            SDL_PushEvent(&e);
        }
        window->PollEvents();
    }

    Engine engine;
    std::unique_ptr<GameWindow> window;
    Button* below = nullptr;
    Dropdown* chooser = nullptr;
};

// Nothing of what lies under the open list shows through it: the list looks the same whatever
// colour the panel below it has.
TEST_F(OpenListTest, TheOpenListHidesWhatLiesBelowIt) {
    HudLayout layout(640, 360);
    Draw();
    ScreenRect box = layout.RectOf(*chooser);
    Click(box.centreX(), box.centreY());
    // (Had the click not opened it, the panel would show where the list should be.)
    ScreenRect first = layout.DropdownOption(box, 0, 3), last = layout.DropdownOption(box, 2, 3);
    ScreenRect below1 = layout.RectOf(*below);
    ASSERT_TRUE(below1.Contains(first.centreX(), last.bottom() - 2)) << "the list lies over the panel";

    below->color = {1, 0, 0, 1};
    std::vector<std::uint8_t> overRed = Draw();
    below->color = {0, 1, 0, 1};
    std::vector<std::uint8_t> overGreen = Draw();
    int seen = 0, differing = 0;
    const int width = 640;
    for (int i = 0; i < 3; ++i) {
        ScreenRect row = layout.DropdownOption(box, i, 3);
        // The right end of each row, clear of its words.
        for (int y = static_cast<int>(row.y) + 2; y < static_cast<int>(row.bottom()) - 2; ++y)
            for (int x = static_cast<int>(row.right()) - 30; x < static_cast<int>(row.right()) - 4; ++x) {
                size_t at = (static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 4;
                ++seen;
                differing += overRed[at] != overGreen[at] || overRed[at + 1] != overGreen[at + 1];
            }
    }
    ASSERT_GT(seen, 100);
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace kerbside
