#pragma once

#include "app/window/HudExtras.hpp"
#include "app/window/HudLayout.hpp"
#include "app/window/HudText.hpp"

struct ImDrawList;

namespace kerbside {

class HudFonts;

// Draws the speedometer, the minimap and the store notice of HudExtras.
class HudExtrasPainter {
  public:
    void Draw(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout, const HudExtras& extras);
    // The store notice, drawn over the game's widgets so no panel hides it.
    void DrawNotice(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout, const HudExtras& extras);

    // Where a world point lies on the minimap centred on the car (north up), in window pixels.
    static void MapPoint(const HudExtras& extras, const ScreenRect& map, Vector3 world, float& x, float& y);

  private:
    void DrawSpeedometer(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
                         const HudExtras& extras);
    void DrawMinimap(ImDrawList& list, const HudLayout& layout, const HudExtras& extras);

    HudText m_text;
};

} // namespace kerbside
