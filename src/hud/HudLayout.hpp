#pragma once

#include "core/Widget.hpp"

#include <algorithm>

namespace kerbside {

// A rectangle on the window in window pixels, from the top left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;

    float right() const { return x + width; }
    float bottom() const { return y + height; }
    float centreX() const { return x + width * 0.5f; }
    float centreY() const { return y + height * 0.5f; }
    bool Contains(float px, float py) const { return px >= x && px < right() && py >= y && py < bottom(); }
    bool Overlaps(const ScreenRect& o) const {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
};

// Places widgets laid out in reference pixels onto a window of any size. Reference pixels are
// scaled by the short side of the window (1080 reference pixels), so a phone held upright shows
// the HUD as large as the same phone held sideways; widgets keep their aspect, and the anchor is a
// point of the window (0..1 from the top left) that the offset (reference pixels, x to the right,
// y downwards) moves the widget's centre from. Widgets are laid out for both 1920×1080 and
// 1080×1920: corner and edge widgets stay near their edge, and a panel wider than the window is
// shrunk whole with what it holds.
class HudLayout {
  public:
    // The short side of the window in reference pixels.
    static constexpr float kReferenceShortSide = 1080;
    // No HUD text is drawn smaller than this, whatever the window.
    static constexpr float kMinimumTextPixels = 15;
    // The frame-time box takes the window's top-left corner, laid out in pixels of a window whose
    // short side is 720 and grown with larger ones (never shrunk below that); widgets anchored to
    // that corner start this many of its pixels lower so that it never covers them.
    static constexpr float kOverlayBoxClearance = 36;
    static constexpr float kOverlayReferenceShortSide = 720;
    // The part of the window kept free of HUD widgets while driving, as fractions of its size: the
    // road and the kerb ahead, where the passenger and the rings are looked for.
    static constexpr float kClearBandLeft = 0.25f, kClearBandRight = 0.75f;
    static constexpr float kClearBandTop = 0.25f, kClearBandBottom = 0.75f;

    HudLayout(float screenWidth, float screenHeight);

    float scale() const { return m_scale; }
    float screenWidth() const { return m_width; }
    float screenHeight() const { return m_height; }
    ScreenRect Screen() const { return {0, 0, m_width, m_height}; }
    ScreenRect ClearBand() const;
    ScreenRect Place(const RectLayout& layout) const { return Place(layout, m_scale); }
    // Where a widget is: its layout, or the whole window for a full-screen image.
    ScreenRect RectOf(const Widget& widget) const;
    // The scale a widget is drawn at: the window's, or less for a panel laid out wider than the
    // window and everything inside it, so that the panel shrinks whole instead of spilling over.
    float ScaleOf(const Widget& widget) const;
    // The pixel size of a widget's text of the given reference size, at the widget's scale.
    float TextPixelsOf(const Widget& widget, float referencePixels) const;
    // The rows of an open drop-down list: below its box, or above it when they would leave the window.
    ScreenRect DropdownOption(const ScreenRect& box, int index, int count) const;
    float Pixels(float referencePixels) const { return referencePixels * m_scale; }
    // How much larger the frame-time box is drawn than it is laid out.
    float OverlayScale() const {
        return std::max(1.f, std::min(m_width, m_height) / kOverlayReferenceShortSide);
    }
    // The pixel size of text of the given reference size, never below the smallest readable size.
    float TextPixels(float referencePixels) const;

  private:
    ScreenRect Place(const RectLayout& layout, float scale) const;

    float m_width, m_height, m_scale;
};

} // namespace kerbside
