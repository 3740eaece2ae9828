/*
 * Builds the hint lines for driving and menus, each for keyboard (slot 0) and gamepad (slot 1).
 * Refresh gathers what the texts depend on into an Inputs and rebuilds all four when it differs
 * from the last one; until it has run, Driving and Menu return empty strings.
 */
#include "hud/ControlHints.hpp"

#include "core/lang/Texts.hpp"

#include <algorithm>
#include <iterator>

namespace kerbside {
namespace {

std::string Key(int action) {
    return KeyBindings::KeyName(KeyBindings::Current().keys[action]);
}

std::string Pad(int action) {
    return PadBindings::ControlName(PadBindings::Current().controls[action]);
}

} // namespace

void ControlHints::Refresh(int padStyle) {
    Inputs now;
    // Only compared, not passed on to the text functions. Anything new that the hints depend on
    // must join Inputs as well, or they would go stale.
    now.padStyle = padStyle;
    now.language = Texts::language();
    std::copy(std::begin(KeyBindings::Current().keys), std::end(KeyBindings::Current().keys), now.keys);
    std::copy(std::begin(PadBindings::Current().controls), std::end(PadBindings::Current().controls),
              now.controls);
    if (now == m_inputs)
        return;
    m_inputs = now;
    for (bool gamepad : {false, true}) {
        m_driving[gamepad ? 1 : 0] = DrivingText(gamepad);
        m_menu[gamepad ? 1 : 0] = MenuText(gamepad);
    }
}

std::string ControlHints::DrivingText(bool gamepad) {
    if (gamepad) {
        using P = PadBindings;
        return Texts::Formatted("hud.padHints", {Pad(P::Throttle), Pad(P::Brake), Pad(P::Handbrake),
                                                 Pad(P::Nitro), Pad(P::Camera)});
    }
    using K = KeyBindings;
    // The arrows always drive; the bound keys are named beside them.
    return Texts::Formatted("hud.keyHints",
                            {Key(K::Throttle), Key(K::Brake), Key(K::SteerLeft), Key(K::SteerRight),
                             Key(K::Handbrake), Key(K::Nitro), Key(K::Camera)});
}

std::string ControlHints::MenuText(bool gamepad) {
    if (gamepad)
        return Texts::Formatted("hud.padMenuHints", {PadBindings::ControlName(PadBindings::A),
                                                     PadBindings::ControlName(PadBindings::B)});
    return Texts::Get("hud.keyMenuHints");
}

} // namespace kerbside
