#pragma once

#include "hud/HudLayout.hpp"
#include "render/Matrix4.hpp"

#include <vector>

namespace kerbside {

// Where the player's target is on the picture, and whether the HUD must point to it: a target off
// the window (behind the camera too) or under a widget gets an arrow at the edge of the window, or
// of the covering widget, on the line from the middle of the window towards it, and never under a widget.
class TargetIndicator {
  public:
    // Pixels between the arrow and the edge it keeps to.
    static constexpr float kEdgeMargin = 36;

    struct Placement {
        bool shown = false;
        float x = 0, y = 0;
        // Where the arrow points, in radians clockwise from up the window.
        float angle = 0;
    };

    // `viewProjection` is the picture's projection times view, `covers` the widgets on top of it,
    // `radius` the size of the arrow's disc, which stays clear of them.
    static Placement Place(const Matrix4& viewProjection, Vector3 target, const ScreenRect& screen,
                           const std::vector<ScreenRect>& covers, float radius = 0);

  private:
    static Placement AtWindowEdge(const ScreenRect& screen, float dx, float dy);
    // Moved towards the middle of the window until no widget covers it.
    static Placement OutsideCovers(Placement at, const ScreenRect& screen,
                                   const std::vector<ScreenRect>& covers, float radius);
};

} // namespace kerbside
