#include "hud/TargetIndicator.hpp"

#include <algorithm>
#include <cmath>

namespace kerbside {
namespace {

constexpr float kNearlyZero = 1e-4f;

// How far along the ray from (cx, cy) by (dx, dy) it enters the rectangle's border, as a fraction
// of (dx, dy) (the ray ends inside it).
float EntryAlongRay(const ScreenRect& r, float cx, float cy, float dx, float dy) {
    float enter = 0;
    auto slab = [&](float start, float d, float low, float high) {
        if (std::fabs(d) < kNearlyZero)
            return;
        float t0 = (low - start) / d, t1 = (high - start) / d;
        enter = std::max(enter, std::min(t0, t1));
    };
    slab(cx, dx, r.x, r.right());
    slab(cy, dy, r.y, r.bottom());
    return std::clamp(enter, 0.f, 1.f);
}

float ClockwiseFromUp(float dx, float dy) {
    return std::atan2(dx, -dy);
}

} // namespace

TargetIndicator::Placement TargetIndicator::AtWindowEdge(const ScreenRect& screen, float dx, float dy) {
    if (std::fabs(dx) < kNearlyZero && std::fabs(dy) < kNearlyZero)
        dy = 1; // straight behind: point down, towards the camera's back
    float hx = std::max(screen.width * 0.5f - kEdgeMargin, 1.f);
    float hy = std::max(screen.height * 0.5f - kEdgeMargin, 1.f);
    float k = std::max(std::fabs(dx) / hx, std::fabs(dy) / hy);
    return {true, screen.centreX() + dx / k, screen.centreY() + dy / k, ClockwiseFromUp(dx, dy)};
}

TargetIndicator::Placement TargetIndicator::OutsideCovers(Placement at, const ScreenRect& screen,
                                                          const std::vector<ScreenRect>& covers,
                                                          float radius) {
    float cx = screen.centreX(), cy = screen.centreY();
    auto grown = [radius](const ScreenRect& r) {
        return ScreenRect{r.x - radius, r.y - radius, r.width + 2 * radius, r.height + 2 * radius};
    };
    // Each step moves the arrow towards the middle, out of one widget; one step can land it in
    // another beside it (the distance line next to the minimap), so it goes on until none covers it
    // (the middle of the window is kept clear of widgets).
    for (size_t step = 0; step < 4 * covers.size() + 4; ++step) {
        const ScreenRect* hit = nullptr;
        for (const ScreenRect& cover : covers)
            if (grown(cover).Contains(at.x, at.y))
                hit = &cover;
        if (!hit)
            break;
        float dx = at.x - cx, dy = at.y - cy;
        float t = EntryAlongRay(grown(*hit), cx, cy, dx, dy);
        float length = std::hypot(dx, dy);
        float back = length > kNearlyZero ? 1 / length : 0; // a pixel outside the widget's reach
        float keep = std::max(t - back, 0.f);
        at.x = cx + dx * keep;
        at.y = cy + dy * keep;
    }
    return at;
}

TargetIndicator::Placement TargetIndicator::Place(const Matrix4& viewProjection, Vector3 target,
                                                  const ScreenRect& screen,
                                                  const std::vector<ScreenRect>& covers, float radius) {
    float w = 0;
    Vector3 clip = viewProjection.MultiplyPoint(target, w);
    float cx = screen.centreX(), cy = screen.centreY();
    if (w <= kNearlyZero) {
        // Behind the camera dividing by w would mirror the point through the middle; the clip
        // coordinates themselves still say whether it lies to the right of or above the view.
        return OutsideCovers(
            AtWindowEdge(screen, clip.x * screen.width * 0.5f, -clip.y * screen.height * 0.5f), screen,
            covers, radius);
    }
    float x = screen.x + (clip.x / w + 1) * 0.5f * screen.width;
    float y = screen.y + (1 - clip.y / w) * 0.5f * screen.height;
    float dx = x - cx, dy = y - cy;
    if (!screen.Contains(x, y))
        return OutsideCovers(AtWindowEdge(screen, dx, dy), screen, covers, radius);
    for (const ScreenRect& cover : covers)
        if (cover.Contains(x, y))
            // Just short of where the line from the middle enters the widget.
            return OutsideCovers({true, x, y, ClockwiseFromUp(dx, dy)}, screen, covers, radius);
    return {};
}

} // namespace kerbside
