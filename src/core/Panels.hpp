#pragma once

#include <vector>

namespace kerbside {

class Engine;
class Widget;

// The one answer to "is a panel up over the game?", asked by the keyboard's focus and by the car's
// on-screen controls alike. A panel is a picture that catches the pointer and is full-screen or
// covers a fifth of the reference screen: the pause curtain, the shop, the first-run card, the
// purchase question, the settings, the end of a run. An advert card counts as one too.
class Panels {
  public:
    static constexpr float kShareOfScreen = 0.2f;

    static bool IsPanel(const Widget& widget);
    // Allocates nothing: the car asks it every frame.
    static bool AnyUp(const Engine& engine);
    // The same over the widgets of a frame the caller has already gathered (any order).
    static bool AnyUp(const std::vector<Widget*>& widgets);
};

} // namespace kerbside
