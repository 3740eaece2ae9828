#pragma once

#include "hud/HudLayout.hpp"

#include <imgui.h>

namespace kerbside {

// The main menu's dressing, drawn with the HUD's shapes: the title on a taxi roof sign (a yellow
// plate between two chequered bands) and small white icons at the left of the menu's buttons.
class MenuArtPainter {
  public:
    enum class Icon { None, Play, Settings, Exit };

    // The sign behind a title whose words take `textWidth` by `textHeight` pixels centred in `rect`.
    static void DrawTitleSign(ImDrawList& list, const HudLayout& layout, const ScreenRect& rect,
                              float textWidth, float textHeight);
    // The icon a button of this object name carries (None for the rest).
    static Icon IconFor(const char* objectName);
    // The icon in a square at the left end of the button's rectangle.
    static void DrawIcon(ImDrawList& list, Icon icon, const ScreenRect& button, unsigned color);
};

} // namespace kerbside
