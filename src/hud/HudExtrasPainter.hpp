#pragma once

#include "hud/HudExtras.hpp"
#include "hud/HudLayout.hpp"
#include "hud/HudText.hpp"
#include "hud/TargetIndicator.hpp"
#include "render/Matrix4.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct ImDrawList;

namespace kerbside {

class HudFonts;

// Draws the speedometer, the minimap and the store notice of HudExtras.
class HudExtrasPainter {
  public:
    void Draw(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout, const HudExtras& extras);
    // The store notice, drawn over the game's widgets so no panel hides it.
    void DrawNotice(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
                    const HudExtras& extras);
    // One line of hints where the driving hints go (the menus' own, in any scene).
    void DrawHints(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout, const HudExtras& extras,
                   std::string_view hints);
    // `viewProjection` is the world picture's, `covers` the widgets drawn over it (for the arrow
    // that points to a target they hide), `controlHints` one line of how to drive with the device in
    // use (empty while the on-screen controls show).
    void Draw(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout, const HudExtras& extras,
              const Matrix4& viewProjection, const std::vector<ScreenRect>& covers,
              std::string_view controlHints);
    // The rectangles the minimap, the speedometer, the turn cue and the distance line take.
    static void AddOwnRects(const HudLayout& layout, const HudExtras& extras, std::vector<ScreenRect>& rects);
    // The disc of the arrow that points to a hidden target.
    static float IndicatorRadius(const HudLayout& layout);
    // The text size of the control hints in their box: one line wide at most.
    static float HintPixels(const HudFonts& fonts, const HudLayout& layout, const ScreenRect& rect,
                            std::string_view hints);
    // The readout line: the distance to the target along the route and, once known, the fare.
    static std::string ReadoutText(const HudExtras& extras);
    static void WriteReadoutText(const HudExtras& extras, std::string& out);
    // The cue under the minimap: the route's next turn and how far it is; empty when none is near.
    static std::string TurnCueText(const HudExtras& extras);
    static void WriteTurnCueText(const HudExtras& extras, std::string& out);

    // Where a world point lies on the minimap centred on the car (north up), in window pixels.
    static void MapPoint(const HudExtras& extras, const ScreenRect& map, Vector3 world, float& x, float& y);

  private:
    void DrawSpeedometer(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
                         const HudExtras& extras);
    void DrawMinimap(ImDrawList& list, const HudLayout& layout, const HudExtras& extras);
    void DrawReadout(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
                     const HudExtras& extras);
    void DrawTurnCue(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
                     const HudExtras& extras);
    void DrawIndicator(ImDrawList& list, const HudLayout& layout, const TargetIndicator::Placement& at);

    // A line of the HUD as last made, made again only when what it tells changes: a frame that
    // shows the same distance and fare formats nothing, and a new distance is written over the old
    // line's room.
    struct KeptLine {
        std::array<long, 5> said{};
        bool made = false;
        std::string text;

        template <class Make> const std::string& For(const std::array<long, 5>& now, Make make) {
            if (!made || now != said) {
                make(text);
                said = now;
                made = true;
            }
            return text;
        }
    };

    HudText m_text;
    KeptLine m_readout, m_turnCue;
};

} // namespace kerbside
