/*
 * Checks, from a table, the size WindowFit picks for the first window given the usable screen area
 * and the size remembered from before, where an empty size stands for unknown.
 */
#include "platform/WindowFit.hpp"

#include <gtest/gtest.h>

namespace kerbside {
namespace {

using Size = WindowFit::Size;

TEST(WindowFitTest, TheFirstWindowIsTheLargest16By9ThatFitsTheUsableArea) {
    struct Case {
        const char* name;
        Size usable, remembered, expected;
    };
    // When nothing usable is remembered, the default 1280x720 is scaled down to the tighter side:
    // height 693 gives width 693 * 16 / 9 = 1232, width 1024 gives height 576. The tiny screen is
    // the exception to the shape: the whole 10x8 is taken.
    const Case cases[] = {
        {"a big desktop: the default size", {3840, 2100}, {}, {1280, 720}},
        {"1280x720 less a panel", {1280, 693}, {}, {1232, 693}},
        {"1024x768 less a panel", {1024, 740}, {}, {1024, 576}},
        {"640x480", {640, 480}, {}, {640, 360}},
        {"a portrait screen", {720, 1280}, {}, {720, 405}},
        {"the size the player left it at", {1920, 1050}, {1600, 900}, {1600, 900}},
        {"a remembered size the screen no longer holds", {1024, 740}, {1600, 900}, {1024, 576}},
        {"a window shrunk to nothing is not remembered", {1920, 1050}, {100, 40}, {1280, 720}},
        {"no screen known", {}, {}, {1280, 720}},
        {"a tiny screen", {10, 8}, {}, {10, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Size got = WindowFit::FirstSize(c.usable, c.remembered);
        EXPECT_EQ(got.width, c.expected.width);
        EXPECT_EQ(got.height, c.expected.height);
    }
}

} // namespace
} // namespace kerbside
