#pragma once

#include <string>

#include "core/Color.hpp"
#include "core/Widget.hpp"

namespace kerbside {

// A picture or a coloured panel. A filled image shows only `fillAmount` (0..1) of itself, from the
// top down (the pause curtain). An image that catches the pointer blocks taps on what lies below.
class Image : public Widget {
  public:
    enum class FillMethod { None, Vertical, Horizontal };
    Color color = Color::White();
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::None;
    bool raycastTarget = true;
    // A name of a picture the window knows how to draw ("stop", "curtain"); empty draws a panel.
    std::string sprite;
    // Covers the whole screen whatever its size (fades, curtains).
    bool fullScreen = false;
};

} // namespace kerbside
