#pragma once

#include "hud/HudLayout.hpp"
#include "hud/HudText.hpp"

#include <vector>

struct ImDrawList;

namespace kerbside {

class Button;
class Dropdown;
class HudFonts;
class Image;
class Slider;
class Text;
class Widget;

// Draws the scene's widgets from their state, in the order given (the first at the back), and the
// immediate-mode overlay boxes. A button that cannot be pressed is drawn greyed.
class WidgetPainter {
  public:
    void Draw(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
              const std::vector<Widget*>& widgets, const Dropdown* openDropdown);
    void DrawOverlayBoxes(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout);

    // Whether the button is drawn greyed (it would not respond).
    static bool LooksDisabled(const Button& button);
    // Where a label's or a text's words are drawn: inside the button's edges, or the text's own rect.
    static ScreenRect TextRect(const HudLayout& layout, const Widget& widget);

  private:
    void DrawText(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout, const Text& text);
    void DrawButton(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout, const Button& button);
    void DrawNotice(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout, const Button& notice);
    void DrawSlider(ImDrawList& list, const HudLayout& layout, const Slider& slider);
    void DrawImage(ImDrawList& list, const HudLayout& layout, const Image& image);
    void DrawDropdown(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
                      const Dropdown& dropdown);
    void DrawDropdownList(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
                          const Dropdown& dropdown);

    HudText m_text;
};

} // namespace kerbside
