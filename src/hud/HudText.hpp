#pragma once

#include "core/Color.hpp"
#include "hud/HudLayout.hpp"

#include <string_view>
#include <utility>
#include <vector>

struct ImDrawList;
struct ImFont;

namespace kerbside {

class HudFonts;

// Draws a block of text inside a rectangle: lines broken at '\n' and wrapped at the rectangle's
// width, centred vertically, aligned left, centre or right, with an optional dark outline that keeps
// labels readable over the bright city.
class HudText {
  public:
    enum class Align { Left, Center, Right };

    void Draw(ImDrawList& list, const HudFonts& fonts, float pixels, const ScreenRect& rect,
              std::string_view text, Color color, Align align, bool outline);
    // Width and height the text takes at a size, without wrapping.
    static std::pair<float, float> Measure(const HudFonts& fonts, float pixels, std::string_view text);
    // Width of the widest line and height of all the lines the text takes when drawn wrapped at
    // `wrapWidth`: more than the rectangle's and the words spill out of it.
    std::pair<float, float> MeasureWrapped(const HudFonts& fonts, float pixels, float wrapWidth,
                                           std::string_view text);

    static unsigned ToImColor(Color c, float alphaFactor = 1);

  private:
    void BreakLines(ImFont& font, float pixels, float wrapWidth, std::string_view text);

    std::vector<std::pair<const char*, const char*>> m_lines; // reused from frame to frame
};

} // namespace kerbside
