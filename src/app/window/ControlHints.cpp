/*
 * Builds the short lines of key hints shown for driving and for menus, each in a keyboard and a
 * gamepad version. Refresh compares the current bindings and pad style with those of the last
 * build and rebuilds the four texts only when something differs, so repeated calls cost little
 * more than a comparison.
 */
#include "app/window/ControlHints.hpp"

#include <algorithm>
#include <iterator>

namespace kerbside {
namespace {

constexpr const char* kGap = "   ";

std::string Key(int action) {
    return KeyBindings::KeyName(KeyBindings::Current().keys[action]);
}

std::string Pad(int action) {
    return PadBindings::ControlName(PadBindings::Current().controls[action]);
}

} // namespace

void ControlHints::Refresh(int padStyle) {
    Inputs now;
    now.padStyle = padStyle;
    std::copy(std::begin(KeyBindings::Current().keys), std::end(KeyBindings::Current().keys), now.keys);
    std::copy(std::begin(PadBindings::Current().controls), std::end(PadBindings::Current().controls),
              now.controls);
    if (now == m_inputs)
        return;
    m_inputs = now;
    for (bool gamepad : {false, true}) {
        // Index 0 holds the keyboard text, index 1 the gamepad text.
        m_driving[gamepad ? 1 : 0] = DrivingText(gamepad);
        m_menu[gamepad ? 1 : 0] = MenuText(gamepad);
    }
}

std::string ControlHints::DrivingText(bool gamepad) {
    if (gamepad) {
        using P = PadBindings;
        return Pad(P::Throttle) + "/" + Pad(P::Brake) + " газ/тормоз" + kGap + "Стик руль" + kGap +
               Pad(P::Handbrake) + " ручник" + kGap + Pad(P::Nitro) + " нитро" + kGap + Pad(P::Camera) +
               " камера";
    }
    using K = KeyBindings;
    // One side of the first + has to be a std::string, since two plain character pointers cannot
    // be added.
    return "↑↓ газ/тормоз" + std::string(kGap) + "←→ руль" + kGap + Key(K::Handbrake) + " ручник" + kGap +
           Key(K::Nitro) + " нитро" + kGap + Key(K::Camera) + " камера";
}

// These names are fixed because FocusNavigator takes the same menu keys directly, not from the
// driving bindings.
std::string ControlHints::MenuText(bool gamepad) {
    if (gamepad)
        return "Крестовина выбор" + std::string(kGap) + PadBindings::ControlName(PadBindings::A) + " нажать" +
               kGap + PadBindings::ControlName(PadBindings::B) + " назад";
    return "↑↓←→ выбор" + std::string(kGap) + "Enter нажать" + kGap + "Esc назад";
}

} // namespace kerbside
