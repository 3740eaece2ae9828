/*
 * Paints the flash around the balance label first, then the flying figures over it, each with a
 * coin to its right. Size, place and opacity are read from the effects on each call. The balance
 * rectangle passed in only places the flash; flights are positioned from effects.balance().
 */
#include "hud/RewardFlightPainter.hpp"

#include "effects/FeedbackEffects.hpp"
#include "hud/HudFonts.hpp"

#include <imgui.h>

#include <algorithm>

namespace kerbside {
namespace {

constexpr float kFigurePixels = 60; // reference pixels, at the flight's own scale 1
const Color kFigureColor{1.f, 0.86f, 0.25f, 1.f};

} // namespace

void RewardFlightPainter::Draw(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
                               const FeedbackEffects& effects, const ScreenRect& balance) {
    if (float flash = effects.balanceFlash(); flash > 0) {
        // At flash 1 the outline hugs the label; at 0.25 it stands 7.5 reference pixels out, with
        // 0.25 as its alpha factor.
        float grow = layout.Pixels(10) * (1 - flash);
        list.AddRect(ImVec2(balance.x - grow, balance.y - grow),
                     ImVec2(balance.right() + grow, balance.bottom() + grow),
                     HudText::ToImColor(kFigureColor, flash), layout.Pixels(12), 0,
                     std::max(2.f, layout.Pixels(5)));
    }
    const float height = layout.Screen().height;
    for (const RewardFlight& flight : effects.flights()) {
        RewardFlight::Point at = flight.Position(effects.balance(), height);
        float pixels = layout.TextPixels(kFigurePixels) * flight.Scale();
        auto [textWidth, textHeight] = HudText::Measure(fonts, pixels, flight.text());
        float coin = textHeight * 0.32f;
        float total = textWidth + coin * 2.6f;
        Color color = kFigureColor;
        color.a = flight.Opacity();
        // The 4 spare pixels keep a rounding difference from wrapping the figure, since the text
        // wraps at the rectangle's width.
        ScreenRect rect{at.x - total * 0.5f, at.y - textHeight * 0.5f, textWidth + 4, textHeight};
        m_text.Draw(list, fonts, pixels, rect, flight.text(), color, HudText::Align::Left, true);
        // With text 100 wide and a coin radius of 16, the centre is 124 from the text's left edge,
        // which leaves 8 pixels for the rim and the gap.
        ImVec2 centre(rect.x + textWidth + coin * 1.5f, at.y);
        list.AddCircleFilled(centre, coin + std::max(1.5f, coin * 0.18f),
                             HudText::ToImColor({0.25f, 0.16f, 0.f, 0.9f}, color.a));
        list.AddCircleFilled(centre, coin, HudText::ToImColor({1.f, 0.78f, 0.15f, 1.f}, color.a));
        list.AddCircle(centre, coin * 0.68f, HudText::ToImColor({0.78f, 0.5f, 0.05f, 1.f}, color.a), 0,
                       std::max(1.f, coin * 0.14f));
    }
}

} // namespace kerbside
