#pragma once

#include "core/lang/Language.hpp"
#include "services/KeyBindings.hpp"
#include "services/PadBindings.hpp"

#include <string>

namespace kerbside {

// The one-line hints along the bottom of the screen, for the device the player used last: the
// player's own keys or pad buttons (in the pad's glyphs), so a rebinding shows at once. The texts
// are made again only when a binding, the pad or the language changes, so a frame allocates
// nothing for them.
class ControlHints {
  public:
    // `padStyle` tells pads apart whose buttons are named differently.
    void Refresh(int padStyle);
    // While driving: only what the game answers while driving.
    const std::string& Driving(bool gamepad) const { return m_driving[gamepad ? 1 : 0]; }
    // While a menu or panel has the focus: moving it, pressing, going back.
    const std::string& Menu(bool gamepad) const { return m_menu[gamepad ? 1 : 0]; }

    static std::string DrivingText(bool gamepad);
    static std::string MenuText(bool gamepad);

  private:
    struct Inputs {
        int padStyle = -1;
        Language language = Language::Russian;
        int keys[KeyBindings::ActionCount] = {};
        int controls[PadBindings::ActionCount] = {};
        bool operator==(const Inputs&) const = default;
    };

    Inputs m_inputs;
    std::string m_driving[2], m_menu[2];
};

} // namespace kerbside
