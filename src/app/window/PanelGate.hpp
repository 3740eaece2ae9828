#pragma once

#include <vector>

namespace kerbside {

class Widget;

// Whether a panel is up: a picture that catches the pointer and covers a fifth of the screen (the
// first-run card, the pause curtain, the shop and its purchase question, the end of a run, the
// settings), or an advert card. While one is, nothing the player presses, holds or touches drives
// the car: the keyboard, pads and on-screen controls all ask here.
class PanelGate {
  public:
    static constexpr float kPanelShareOfScreen = 0.2f;

    static bool IsPanel(const Widget& widget);
    // Over the widgets of the frame (any order), and the advert card.
    static bool AnyUp(const std::vector<Widget*>& widgets);
};

} // namespace kerbside
