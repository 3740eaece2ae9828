/*
 * Measures and draws HUD text, wrapped and aligned in a rectangle, in a font picked from HudFonts
 * for the wanted pixel size. BreakLines splits a text into m_lines, which MeasureWrapped and Draw
 * then walk, so a text measured at the same size and width breaks just as it is drawn. Each split
 * overwrites the last one, and the lines point into the caller's text, so they hold only while
 * that text lives.
 */
#include "hud/HudText.hpp"

#include "hud/HudFonts.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace kerbside {

// Channels are clamped before scaling, so values beyond 0..1 cannot spill into a neighbouring
// byte; 0.5 becomes 128.
unsigned HudText::ToImColor(Color c, float alphaFactor) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alphaFactor));
}

std::pair<float, float> HudText::Measure(const HudFonts& fonts, float pixels, std::string_view text) {
    ImFont* font = fonts.Pick(pixels);
    ImVec2 size = font->CalcTextSizeA(pixels, 1e9f, 0, text.data(), text.data() + text.size());
    return {size.x, size.y};
}

void HudText::BreakLines(ImFont& font, float pixels, float wrapWidth, std::string_view text) {
    m_lines.clear();
    const char* p = text.data();
    const char* end = text.data() + text.size();
    // The word-wrap call takes a scale, not a size: 24 pixels drawn from the 30-pixel font gives
    // 0.8.
    float fontScale = pixels / font.FontSize;
    while (true) {
        const char* lineEnd = std::find(p, end, '\n');
        // Wrap the paragraph p..lineEnd at word boundaries.
        const char* s = p;
        // The body runs at least once, so an empty paragraph still yields a line and a blank line
        // keeps its height.
        do {
            const char* wrap = lineEnd;
            if (wrapWidth > 0 && font.CalcTextSizeA(pixels, 1e9f, 0, s, lineEnd).x > wrapWidth) {
                wrap = font.CalcWordWrapPositionA(fontScale, s, lineEnd, wrapWidth);
                if (wrap <= s)
                    wrap = s + 1; // a single glyph wider than the box still advances
            }
            // Spaces at a break are dropped on both sides, so they neither shift centred or
            // right-aligned text nor indent the next line.
            const char* visibleEnd = wrap;
            while (visibleEnd > s && visibleEnd[-1] == ' ')
                --visibleEnd;
            m_lines.emplace_back(s, visibleEnd);
            s = wrap;
            while (s < lineEnd && *s == ' ')
                ++s;
        } while (s < lineEnd);
        if (lineEnd == end)
            break;
        p = lineEnd + 1;
    }
}

std::pair<float, float> HudText::MeasureWrapped(const HudFonts& fonts, float pixels, float wrapWidth,
                                                std::string_view text) {
    if (text.empty())
        return {0, 0};
    ImFont* font = fonts.Pick(pixels);
    BreakLines(*font, pixels, wrapWidth, text);
    float widest = 0;
    for (auto [begin, end] : m_lines)
        widest = std::max(widest, font->CalcTextSizeA(pixels, 1e9f, 0, begin, end).x);
    // Drawn one text size apart, as Draw lays them.
    return {widest, pixels * static_cast<float>(m_lines.size())};
}

void HudText::Draw(ImDrawList& list, const HudFonts& fonts, float pixels, const ScreenRect& rect,
                   std::string_view text, Color color, Align align, bool outline) {
    if (text.empty() || pixels < 1 || color.a <= 0)
        return;
    ImFont* font = fonts.Pick(pixels);
    BreakLines(*font, pixels, rect.width, text);
    float lineHeight = pixels;
    // The block is centred on the rectangle's height, so lines that do not fit spill equally above
    // and below.
    float top = rect.centreY() - lineHeight * static_cast<float>(m_lines.size()) * 0.5f;
    unsigned fill = ToImColor(color);
    unsigned shade = ToImColor({0, 0, 0, color.a * 0.85f});
    // The outline is 1 pixel up to size 33, where 33 / 22 = 1.5 rounds to 2.
    float thickness = std::max(1.f, std::round(pixels / 22.f));
    for (size_t i = 0; i < m_lines.size(); ++i) {
        auto [begin, end] = m_lines[i];
        float width = font->CalcTextSizeA(pixels, 1e9f, 0, begin, end).x;
        float x = align == Align::Left    ? rect.x
                  : align == Align::Right ? rect.right() - width
                                          : rect.centreX() - width * 0.5f;
        ImVec2 at(std::round(x), std::round(top + lineHeight * static_cast<float>(i)));
        if (outline) {
            // Four diagonal copies in the dark shade read as an outline at about half the cost of eight.
            const float d = thickness;
            const ImVec2 offsets[] = {{-d, -d}, {d, -d}, {-d, d}, {d, d}};
            for (ImVec2 o : offsets)
                list.AddText(font, pixels, ImVec2(at.x + o.x, at.y + o.y), shade, begin, end);
        }
        // Added after the dark copies so that the fill lies on top of them.
        list.AddText(font, pixels, at, fill, begin, end);
    }
}

} // namespace kerbside
