#include "app/window/HudLayout.hpp"

#include "core/Engine.hpp"
#include "core/Image.hpp"

#include <gtest/gtest.h>

namespace kerbside {
namespace {

struct LayoutCase {
    const char* what;
    float screenWidth, screenHeight;
    RectLayout layout;
    ScreenRect expected;
};

TEST(HudLayoutTest, PlacesReferenceRectanglesOnAnyWindow) {
    const LayoutCase cases[] = {
        {"reference screen, centred", 1920, 1080, {0.5f, 0.5f, 0, 0, 200, 60}, {860, 510, 200, 60}},
        {"half size scales everything by a half",
         960,
         540,
         {0.5f, 0.5f, 100, -40, 200, 60},
         {480 - 50 + 50, 270 - 15 - 20, 100, 30}},
        {"top-left anchor, offset right and down",
         1280,
         720,
         {0, 0, 150, 90, 300, 120},
         {150 * 2 / 3.f - 100, 90 * 2 / 3.f - 40, 200, 80}},
        {"bottom-right anchor, offset back in",
         1920,
         1080,
         {1, 1, -110, -40, 200, 60},
         {1710, 1010, 200, 60}},
        // A phone held upright: the width limits the scale, so a full-width bar still fits.
        {"portrait", 720, 1280, {0.5f, 1, 0, -100, 1920, 100}, {0, 1280 - 37.5f - 18.75f, 720, 37.5f}},
        {"wide window keeps the aspect of widgets",
         2560,
         1080,
         {0.5f, 0.5f, 0, 0, 100, 100},
         {1230, 490, 100, 100}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenRect r = HudLayout(c.screenWidth, c.screenHeight).Place(c.layout);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
    }
}

TEST(HudLayoutTest, FullScreenImageCoversTheWholeWindowWhateverItsLayout) {
    Engine engine;
    Image& fade = engine.CreateObject("fade").AddComponent<Image>();
    fade.rect = {0, 0, 10, 10, 50, 50};
    fade.fullScreen = true;
    ScreenRect r = HudLayout(720, 1280).RectOf(fade);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.width, 720);
    EXPECT_EQ(r.height, 1280);
    fade.fullScreen = false;
    EXPECT_LT(HudLayout(720, 1280).RectOf(fade).width, 720);
}

TEST(HudLayoutTest, DropdownListOpensBelowOrAboveWhenNoRoom) {
    HudLayout layout(1920, 1080);
    ScreenRect high{100, 100, 300, 50};
    EXPECT_EQ(layout.DropdownOption(high, 0, 3).y, 150);
    EXPECT_EQ(layout.DropdownOption(high, 2, 3).y, 250);
    ScreenRect low{100, 1000, 300, 50};
    EXPECT_EQ(layout.DropdownOption(low, 0, 3).y, 850);
    EXPECT_EQ(layout.DropdownOption(low, 2, 3).bottom(), 1000);
}

} // namespace
} // namespace kerbside
