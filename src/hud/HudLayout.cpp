/*
 * Turns widget layouts in reference pixels into window rectangles, scales and text sizes. The base
 * scale is fixed at construction from the window's short side. RectOf first gets the widget's
 * scale, which its outermost holder decides, and then places the widget with it; full-screen
 * images skip both steps.
 */
#include "hud/HudLayout.hpp"

#include "core/Image.hpp"
#include "core/SceneObject.hpp"
#include "core/Transform.hpp"

#include <algorithm>

namespace kerbside {

// Sizes below 1 are raised to 1, so the scale stays above zero even for an empty window.
HudLayout::HudLayout(float screenWidth, float screenHeight)
    : m_width(std::max(screenWidth, 1.f)), m_height(std::max(screenHeight, 1.f)),
      m_scale(std::min(m_width, m_height) / kReferenceShortSide) {}

ScreenRect HudLayout::ClearBand() const {
    return {kClearBandLeft * m_width, kClearBandTop * m_height, (kClearBandRight - kClearBandLeft) * m_width,
            (kClearBandBottom - kClearBandTop) * m_height};
}

ScreenRect HudLayout::Place(const RectLayout& layout, float scale) const {
    float w = layout.width * scale, h = layout.height * scale;
    float cx = layout.anchorX * m_width + layout.x * scale;
    float cy = layout.anchorY * m_height + layout.y * scale;
    // At a short side of 1080 the clearance is 36 × 1.5 = 54 pixels.
    if (layout.anchorX == 0 && layout.anchorY == 0)
        cy += kOverlayBoxClearance * OverlayScale();
    ScreenRect r{cx - w * 0.5f, cy - h * 0.5f, w, h};
    // A panel laid out for a wide screen still fits an upright phone, its text wrapping narrower.
    if (r.width > m_width)
        r = {0, r.y, m_width, r.height};
    return r;
}

namespace {

bool IsFullScreen(const Widget& widget) {
    auto* image = dynamic_cast<const Image*>(&widget);
    return image && image->fullScreen;
}

} // namespace

ScreenRect HudLayout::RectOf(const Widget& widget) const {
    if (IsFullScreen(widget))
        return Screen();
    return Place(widget.rect, ScaleOf(widget));
}

float HudLayout::ScaleOf(const Widget& widget) const {
    // The outermost widget holding this one decides (full-screen fades and curtains aside).
    const Widget* outermost = &widget;
    for (const Transform* t = widget.transform().parent(); t; t = t->parent())
        if (const Widget* holder = t->gameObject().GetComponent<Widget>(); holder && !IsFullScreen(*holder))
            outermost = holder;
    float width = outermost->rect.width * m_scale;
    // A 1200-wide panel in a 1080×1920 window gets 1080 / 1200 = 0.9 instead of 1, and so does
    // what it holds.
    return width > m_width ? m_width / outermost->rect.width : m_scale;
}

float HudLayout::TextPixelsOf(const Widget& widget, float referencePixels) const {
    return std::max(referencePixels * ScaleOf(widget), kMinimumTextPixels);
}

ScreenRect HudLayout::DropdownOption(const ScreenRect& box, int index, int count) const {
    // The whole list is tested, not this row alone, so the rows stay on one side. Above a box at y
    // 600 and 40 high, three rows start at 480, 520 and 560.
    bool fitsBelow = box.bottom() + box.height * static_cast<float>(count) <= m_height;
    float y = fitsBelow ? box.bottom() + box.height * static_cast<float>(index)
                        : box.y - box.height * static_cast<float>(count - index);
    return {box.x, y, box.width, box.height};
}

float HudLayout::TextPixels(float referencePixels) const {
    return std::max(referencePixels * m_scale, kMinimumTextPixels);
}

} // namespace kerbside
