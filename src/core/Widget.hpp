#pragma once

#include "core/Component.hpp"

namespace kerbside {

// Where a widget sits on screen, in reference pixels of a 1920×1080 screen: the anchor is a point
// of the screen (0..1 from the top left), the offset moves the widget's centre from it. The window
// scales reference pixels to its size, keeping the aspect of widgets.
struct RectLayout {
    float anchorX = 0.5f, anchorY = 0.5f;
    float x = 0, y = 0;
    float width = 200, height = 60;
};

// Base of the on-screen widgets: state only; the window draws them and turns clicks into calls.
class Widget : public Component {
  public:
    RectLayout rect;
    // Widgets of a higher order lie over those of a lower one, whenever they were made; within one
    // order the later made lies on top. The screen fades use it to cover everything.
    int sortingOrder = 0;
    static constexpr float kReferenceWidth = 1920, kReferenceHeight = 1080;
};

} // namespace kerbside
