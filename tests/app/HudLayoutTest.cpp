/*
 * Checks how rectangles described for a 1920x1080 reference screen land on windows of other sizes
 * and shapes. A HudLayout is built from a window size, then asked for plain rectangles, text
 * sizes, the rectangles of images in a scene and the rows of a drop-down list. Placement and text
 * share one scale taken from the window's short side, so 1280x720 and 720x1280 both give 720 /
 * 1080 = 2/3. The tests also pin down where that scale gives way: small text, full-screen images
 * and panels too wide for the window.
 */
#include "hud/HudLayout.hpp"

#include "core/Engine.hpp"
#include "core/Image.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace kerbside {
namespace {

// The layout numbers are an anchor as fractions of the window, the offset of the rectangle's
// centre from it, then width and height, in reference pixels. The expected values are the top-left
// corner and size in window pixels, y growing downwards. At 1920x1080, {1, 1, -110, -40, 200, 60}
// has its centre at (1810, 1040) and so its corner at (1710, 1010).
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
         {150 * 2 / 3.f - 100, 90 * 2 / 3.f - 40 + HudLayout::kOverlayBoxClearance, 200, 80}},
        {"bottom-right anchor, offset back in",
         1920,
         1080,
         {1, 1, -110, -40, 200, 60},
         {1710, 1010, 200, 60}},
        // A phone held upright scales by its short side like the same phone held sideways; a
        // panel wider than the window is narrowed to it.
        {"portrait", 720, 1280, {0.5f, 1, 0, -150, 300, 90}, {260, 1280 - 100 - 30, 200, 60}},
        {"portrait, too wide a bar",
         720,
         1280,
         {0.5f, 1, 0, -100, 1920, 100},
         {0, 1280 - 66.667f - 33.333f, 720, 66.667f}},
        {"wide window keeps the aspect of widgets",
         2560,
         1080,
         {0.5f, 0.5f, 0, 0, 100, 100},
         {1230, 490, 100, 100}},
        {"4:3 is as tall as 16:9 of the same height",
         1440,
         1080,
         {1, 1, -110, -40, 200, 60},
         {1230, 1010, 200, 60}},
        // The top-left corner starts below the frame-time box, which grows with the window beyond
        // a short side of 720 pixels.
        {"top-left corner",
         1920,
         1080,
         {0, 0, 100, 100, 200, 100},
         {0, 50 + HudLayout::kOverlayBoxClearance * 1.5f, 200, 100}},
        {"top-left corner at 1280x720",
         1280,
         720,
         {0, 0, 100, 100, 200, 100},
         {0, 100.f / 3 + HudLayout::kOverlayBoxClearance, 400.f / 3, 200.f / 3}},
        {"top-left corner upright",
         720,
         1280,
         {0, 0, 100, 100, 200, 100},
         {0, 100.f / 3 + HudLayout::kOverlayBoxClearance, 400.f / 3, 200.f / 3}},
        {"top-left corner at 4K",
         3840,
         2160,
         {0, 0, 100, 100, 200, 100},
         {0, 100 + HudLayout::kOverlayBoxClearance * 3, 400, 200}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenRect r = HudLayout(c.screenWidth, c.screenHeight).Place(c.layout);
        // Scales such as 2/3 have no exact float value, hence the small tolerance.
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
    }
}

TEST(HudLayoutTest, TextNeverFallsBelowTheSmallestReadableSize) {
    struct Case {
        float width, height, reference, pixels;
    };
    // 30 reference pixels become 20 on a short side of 720; on one of 360 they would be 10, so the
    // minimum takes over.
    const Case cases[] = {{1920, 1080, 40, 40},
                          {1280, 720, 30, 20},
                          {720, 1280, 30, 20},
                          {360, 640, 30, HudLayout::kMinimumTextPixels}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_NEAR(HudLayout(c.width, c.height).TextPixels(c.reference), c.pixels, 1e-3f);
    }
}

TEST(HudLayoutTest, FullScreenImageCoversTheWholeWindowWhateverItsLayout) {
    Engine engine;
    Image& fade = engine.CreateObject("fade").AddComponent<Image>();
    // At this window's scale the 50x50 layout would be about 33 pixels wide, so a width of 720 can
    // come only from the flag.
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

TEST(HudLayoutTest, APanelWiderThanAnUprightWindowShrinksWholeWithWhatItHolds) {
    Engine engine;
    Image& panel = engine.CreateObject("panel").AddComponent<Image>();
    // At the portrait scale of 2/3 the panel would be 1000 pixels wide, so it is scaled by 720 /
    // 1500 = 0.48 instead.
    panel.rect = {0.5f, 0.5f, 0, 0, 1500, 800};
    // The row has no Image of its own, so the panel has to be found beyond the direct parent.
    SceneObject& row = engine.CreateObject("row", &panel.transform());
    Image& left = engine.CreateObject("left", &row.transform()).AddComponent<Image>();
    // At 0.48 the centre lies at 360 - 288 = 72 and the left edge at 9.6, inside the panel; at 2/3
    // the centre would be at -40, off the window.
    left.rect = {0.5f, 0.5f, -600, 0, 260, 100};
    Image& narrow = engine.CreateObject("narrow").AddComponent<Image>();
    narrow.rect = {0.5f, 0.5f, 0, 0, 900, 100};

    HudLayout portrait(720, 1280);
    ScreenRect p = portrait.RectOf(panel), l = portrait.RectOf(left);
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.width, 720, 1e-3f);
    EXPECT_GE(l.x, p.x);
    EXPECT_LE(l.right(), p.right());
    EXPECT_NEAR(l.width / p.width, 260.f / 1500.f, 1e-4f) << "the child keeps its share of the panel";
    EXPECT_NEAR(portrait.TextPixelsOf(left, 40), std::max(40 * 720 / 1500.f, HudLayout::kMinimumTextPixels),
                1e-3f);
    EXPECT_NEAR(portrait.RectOf(narrow).width, 600, 1e-3f) << "what fits keeps the window's scale";
    EXPECT_NEAR(HudLayout(1920, 1080).RectOf(left).width, 260, 1e-3f) << "landscape is untouched";
}

TEST(HudLayoutTest, DropdownListOpensBelowOrAboveWhenNoRoom) {
    HudLayout layout(1920, 1080);
    ScreenRect high{100, 100, 300, 50};
    EXPECT_EQ(layout.DropdownOption(high, 0, 3).y, 150);
    EXPECT_EQ(layout.DropdownOption(high, 2, 3).y, 250);
    // Three rows below this box would end at 1200, past the window's 1080, so the list starts at
    // 1000 - 150 = 850. The rows still run downwards and the last one ends at the box's top edge.
    ScreenRect low{100, 1000, 300, 50};
    EXPECT_EQ(layout.DropdownOption(low, 0, 3).y, 850);
    EXPECT_EQ(layout.DropdownOption(low, 2, 3).bottom(), 1000);
}

} // namespace
} // namespace kerbside
