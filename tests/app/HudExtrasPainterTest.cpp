#include "hud/HudExtrasPainter.hpp"

#include "hud/ControlHints.hpp"
#include "hud/HudFonts.hpp"
#include "hud/HudText.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

namespace kerbside {
namespace {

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
    }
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
    for (auto [w, h] : {std::pair{640.f, 480.f}, {1024.f, 576.f}, {1280.f, 720.f}, {3840.f, 2160.f}}) {
        for (bool pad : {false, true}) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << (pad ? " pad" : " keys"));
            const HudLayout layout(w, h);
            const std::string hints = ControlHints::DrivingText(pad);
            const ScreenRect box = layout.Place(extras.keyHintsRect);
            const float pixels = HudExtrasPainter::HintPixels(fonts, layout, box, hints);
            const auto [width, height] = text.MeasureWrapped(fonts, pixels, box.width, hints);
            EXPECT_LE(width, box.width);
            EXPECT_LT(height, pixels * 1.5f) << "one line";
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
