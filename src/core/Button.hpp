#pragma once

#include <functional>
#include <string>

#include "core/Color.hpp"
#include "core/Widget.hpp"

namespace kerbside {

// A button bound to one operation of the game. A button that is not interactable, disabled or
// hidden does nothing when pressed.
class Button : public Widget {
  public:
    bool interactable = true;
    std::string label;
    float fontSize = 36;
    Color color = {0.15f, 0.15f, 0.18f, 0.85f};
    Color textColor = Color::White();
    std::function<void()> onClick;
    // Held down by a finger or the mouse right now (on-screen pedals read this).
    bool held = false;
    // A pedal: held by whichever finger is on it now, also one that landed beside it or on another
    // pedal and slid onto it.
    bool followsFinger = false;
    // Drawn as a notice to read, not as something to press.
    bool notice = false;
    // Where a focus brought up by the keyboard or a pad lands first: the screen's main action.
    bool focusFirst = false;
    // Esc or the gamepad's B presses it: the way back out of the panel it belongs to.
    bool cancel = false;

    bool CanBePressed() const { return interactable && isActiveAndEnabled() && onClick != nullptr; }
    // What a tap on the button does; returns whether the operation ran.
    bool Press();
    // How many presses ran an operation since the game started (the sound of a click follows it).
    static long long pressCount();
};

} // namespace kerbside
