/*
 * Checks the HUD's readout wording, its number formatting, the cost of redrawing it and the fit of
 * the key hints. The wording and number tests call plain functions, while the redraw and hint
 * tests first need an ImGui context with loaded fonts and a built atlas. The redraw test runs
 * whole ImGui frames, whereas the hint test only measures text against the layout.
 */
#include "hud/HudExtrasPainter.hpp"

#include "AllocationCounter.hpp"
#include "core/lang/Digits.hpp"
#include "hud/ControlHints.hpp"
#include "hud/HudFonts.hpp"
#include "hud/HudText.hpp"
#include "render/Matrix4.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

namespace kerbside {
namespace {

// A fare of -1 stands for one not yet known, and an empty expected text means that no readout is
// shown.
struct ReadoutCase {
    const char* what;
    bool hasTarget, destination;
    int fare;
    std::string expected;
};

TEST(HudExtrasPainterTest, TheReadoutGivesTheRouteDistanceAndOnceKnownTheFare) {
    const ReadoutCase cases[] = {
        {"no target, no readout", false, false, -1, ""},
        {"to the passenger", true, false, -1, "До пассажира: 130 м"},
        {"to the destination with its fare", true, true, 184, "До места: 130 м   Оплата: 184"},
    };
    for (const ReadoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        HudExtras extras;
        extras.carPosition = {0, 0, 0};
        // 100 m north, then 30 m east: along the streets, not the 104 m straight across.
        extras.route = {{0, 0, 0}, {0, 0, 100}, {30, 0, 100}};
        extras.targetPosition = {30, 0, 100};
        extras.hasTarget = c.hasTarget;
        extras.targetIsDestination = c.destination;
        extras.fare = c.fare;
        EXPECT_EQ(HudExtrasPainter::ReadoutText(extras), c.expected);
        // Written over a line that held a longer text, the same words and nothing left of the old.
        std::string line = "До места: 123456789 м   Оплата: 123456789 and more";
        HudExtrasPainter::WriteReadoutText(extras, line);
        EXPECT_EQ(line, c.expected);
    }
}

TEST(HudExtrasPainterTest, NumbersAreWrittenAsToStringWritesThem) {
    // The values include zero, negatives, the lowest 32-bit integer, whose negation does not fit
    // in 32 bits, and the largest 64-bit one, with 19 digits.
    for (long long n : {0LL, 7LL, -3LL, 130LL, 99999LL, -2147483648LL, 9223372036854775807LL})
        EXPECT_EQ(std::string(Digits(n).text()), std::to_string(n));
}

// Every frame of a drive shows another distance: once the line has had its room, redrawing it with
// new numbers allocates nothing.
TEST(HudExtrasPainterTest, TheReadoutAndTurnCueRedrawnWithNewDistancesAllocateNothing) {
    ImGuiContext* imgui = ImGui::CreateContext();
    HudFonts fonts;
    ASSERT_TRUE(fonts.Load());
    // ImGui needs a built font atlas before a frame starts, and no renderer is set up here to
    // build it.
    ImGui::GetIO().Fonts->Build();
    ImGui::GetIO().DisplaySize = ImVec2(1280, 720);
    const HudLayout layout(1280, 720);
    // One painter serves all the draws, so room gained in the first is still there for the later
    // ones.
    HudExtrasPainter painter;
    HudExtras extras;
    extras.show = true;
    extras.hasTarget = true;
    extras.targetIsDestination = true;
    extras.fare = 184;
    extras.carPosition = {0, 0, 0};
    extras.targetPosition = {40, 0, 900};
    extras.route = {{0, 0, 0}, {0, 0, 900}, {40, 0, 900}};
    const std::vector<ScreenRect> covers;
    // Moves only the car; the route stays as set. The background draw list is fetched between
    // NewFrame and EndFrame because it belongs to the current frame, and nothing is rendered
    // afterwards.
    auto drawAt = [&](float north) {
        extras.carPosition = {0, 0, north};
        ImGui::NewFrame();
        painter.Draw(*ImGui::GetBackgroundDrawList(), fonts, layout, extras, Matrix4::Identity(), covers, "");
        ImGui::EndFrame();
    };
    // Made outside any counter, so the allocations of the first draw are not held against the
    // later ones.
    drawAt(0); // the longest line, the first made
    int distancesShown = 0;
    long allocations = 0;
    std::string before = HudExtrasPainter::ReadoutText(extras);
    // Gives 118 positions, from 5 to 882.5, all short of the route's corner at 900. The check for
    // more than 100 changed texts thus lets at most 17 of them repeat the text before.
    for (float north = 5; north < 890; north += 7.5f) {
        AllocationCounter counter;
        drawAt(north);
        // Read before ReadoutText is called below, because the string which that returns may
        // allocate and would be counted as the painter's.
        allocations += counter.made();
        const std::string now = HudExtrasPainter::ReadoutText(extras);
        distancesShown += now != before;
        before = now;
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(distancesShown, 100) << "the distance changed as the car drove";
    ImGui::DestroyContext(imgui);
}

} // namespace
} // namespace kerbside

namespace kerbside {
namespace {

// The driving hints at the bottom stay one line below the speedometer, from a small window to 4K.
TEST(HudExtrasPainterTest, TheHintsStayOneLineBelowTheSpeedometerAtEverySize) {
    ImGuiContext* imgui = ImGui::CreateContext();
    HudFonts fonts;
    ASSERT_TRUE(fonts.Load());
    ImGui::GetIO().Fonts->Build();
    const HudExtras extras;
    HudText text;
    // Only the first element names its type; the bare braces after it cannot be deduced and take
    // their type from it, so it must stay first or hand the type on.
    for (auto [w, h] : {std::pair{640.f, 480.f}, {1024.f, 576.f}, {1280.f, 720.f}, {3840.f, 2160.f}}) {
        for (bool pad : {false, true}) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << (pad ? " pad" : " keys"));
            const HudLayout layout(w, h);
            const std::string hints = ControlHints::DrivingText(pad);
            const ScreenRect box = layout.Place(extras.keyHintsRect);
            // The size is worked out for this very text, so keys and pad, whose words may differ,
            // are each measured at their own size.
            const float pixels = HudExtrasPainter::HintPixels(fonts, layout, box, hints);
            // Wraps at the box's width, so a text too wide for it shows up as extra height rather
            // than extra width. That is why the height is checked too: at 20 pixels the limit is
            // 30, which one line meets and two lines of about 40 would not.
            const auto [width, height] = text.MeasureWrapped(fonts, pixels, box.width, hints);
            EXPECT_LE(width, box.width);
            EXPECT_LT(height, pixels * 1.5f) << "one line";
            // Takes the text as centred vertically in its box and tests the text's own edges, not
            // the box's: a centre at 700 with a height of 20 spans 690 to 710. The top must clear
            // the speedometer and the bottom must stay inside the window.
            const float top = box.centreY() - height * 0.5f;
            EXPECT_GE(top, layout.Place(extras.speedometerRect).bottom())
                << "the hints sit below the speedometer";
            EXPECT_LE(box.centreY() + height * 0.5f, h);
        }
    }
    ImGui::DestroyContext(imgui);
}

} // namespace
} // namespace kerbside
