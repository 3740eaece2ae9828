#pragma once

#include "core/Widget.hpp"

namespace kerbside {

// A rectangle on the window in window pixels, from the top left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;

    float right() const { return x + width; }
    float bottom() const { return y + height; }
    float centreX() const { return x + width * 0.5f; }
    float centreY() const { return y + height * 0.5f; }
    bool Contains(float px, float py) const { return px >= x && px < right() && py >= y && py < bottom(); }
};

// Places widgets laid out on the 1920×1080 reference screen onto a window of any size: reference
// pixels are scaled by min(width / 1920, height / 1080), so nothing is stretched and everything fits
// in landscape and portrait alike; the anchor is a point of the window (0..1 from the top left) and
// the offset (reference pixels, x to the right, y downwards) moves the widget's centre from it.
class HudLayout {
  public:
    HudLayout(float screenWidth, float screenHeight);

    float scale() const { return m_scale; }
    float screenWidth() const { return m_width; }
    float screenHeight() const { return m_height; }
    ScreenRect Screen() const { return {0, 0, m_width, m_height}; }
    ScreenRect Place(const RectLayout& layout) const;
    // Where a widget is: its layout, or the whole window for a full-screen image.
    ScreenRect RectOf(const Widget& widget) const;
    // The rows of an open drop-down list: below its box, or above it when they would leave the window.
    ScreenRect DropdownOption(const ScreenRect& box, int index, int count) const;
    float Pixels(float referencePixels) const { return referencePixels * m_scale; }

  private:
    float m_width, m_height, m_scale;
};

} // namespace kerbside
