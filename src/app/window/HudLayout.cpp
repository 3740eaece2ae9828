/*
 * Turns layouts in reference pixels into window rectangles, using one scale fixed at construction.
 */
#include "app/window/HudLayout.hpp"

#include "core/Image.hpp"

#include <algorithm>

namespace kerbside {

// Sizes under one pixel count as 1, which keeps the scale above zero.
HudLayout::HudLayout(float screenWidth, float screenHeight)
    : m_width(std::max(screenWidth, 1.f)), m_height(std::max(screenHeight, 1.f)),
      m_scale(std::min(m_width / Widget::kReferenceWidth, m_height / Widget::kReferenceHeight)) {}

// On a 960×1080 window the scale is min(0.5, 1) = 0.5, so a 280×150 box anchored at (0.5, 1) with
// offset (0, -95) is centred on (480, 1032.5) and measures 140×75.
ScreenRect HudLayout::Place(const RectLayout& layout) const {
    float w = layout.width * m_scale, h = layout.height * m_scale;
    float cx = layout.anchorX * m_width + layout.x * m_scale;
    float cy = layout.anchorY * m_height + layout.y * m_scale;
    return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

ScreenRect HudLayout::RectOf(const Widget& widget) const {
    if (auto* image = dynamic_cast<const Image*>(&widget); image && image->fullScreen)
        return Screen();
    return Place(widget.rect);
}

// The whole list flips or none of it; above the box, row 0 is still the topmost and the last row
// touches the box.
ScreenRect HudLayout::DropdownOption(const ScreenRect& box, int index, int count) const {
    bool fitsBelow = box.bottom() + box.height * static_cast<float>(count) <= m_height;
    float y = fitsBelow ? box.bottom() + box.height * static_cast<float>(index)
                        : box.y - box.height * static_cast<float>(count - index);
    return {box.x, y, box.width, box.height};
}

} // namespace kerbside
