#pragma once

#include "core/lang/Language.hpp"
#include "platform/KeyBindings.hpp"

#include <string>

namespace kerbside {

// The line at the bottom of the screen that says how to drive: for the keyboard it names the keys
// the player has bound (the arrows always drive too), so a rebind shows there at once.
class KeyHints {
  public:
    static std::string For(bool gamepad, const KeyBindings& keys);
    // The same, written again only when the device, a key or the language changed: the HUD asks
    // every frame, and a frame allocates nothing.
    const std::string& Current(bool gamepad, const KeyBindings& keys);

  private:
    std::string m_line;
    bool m_written = false, m_gamepad = false;
    int m_keys[KeyBindings::ActionCount] = {};
    Language m_language = Language::Russian;
};

} // namespace kerbside
