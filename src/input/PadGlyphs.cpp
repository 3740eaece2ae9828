/*
 * Finds the label to show for a pad control. StyleOfType sorts SDL's controller type into a style,
 * and Name looks the control up in that style's table. The tables hold only what differs from the
 * Xbox names, and a null from them sends Name to PadBindings::XboxName.
 */
#include "input/PadGlyphs.hpp"

#include "services/PadBindings.hpp"

#include <SDL.h>

namespace kerbside {
namespace {

// ControlInput casts a PadBindings control straight to an SDL button, so the two numberings must
// agree. If the touchpad's number or the button count drifts apart, the build stops here.
static_assert(static_cast<int>(PadBindings::Touchpad) == static_cast<int>(SDL_CONTROLLER_BUTTON_TOUCHPAD) &&
                  PadBindings::kButtonCount == static_cast<int>(SDL_CONTROLLER_BUTTON_MAX),
              "the pad's controls are numbered as SDL numbers its buttons");

using P = PadBindings;

// A control without a case, such as the touchpad, returns null and keeps its Xbox name.
const char* PlayStationName(int control) {
    switch (control) {
    case P::A:
        return "✕";
    case P::B:
        return "○";
    case P::X:
        return "□";
    case P::Y:
        return "△";
    case P::Back:
        return "Share";
    case P::Start:
        return "Options";
    case P::LeftStick:
        return "L3";
    case P::RightStick:
        return "R3";
    case P::LeftShoulder:
        return "L1";
    case P::RightShoulder:
        return "R1";
    case P::LeftTrigger:
        return "L2";
    case P::RightTrigger:
        return "R2";
    case P::Guide:
        return "PS";
    default:
        return nullptr;
    }
}

const char* NintendoName(int control) {
    switch (control) {
    case P::Back:
        return "−";
    case P::Start:
        return "+";
    case P::LeftShoulder:
        return "L";
    case P::RightShoulder:
        return "R";
    case P::LeftTrigger:
        return "ZL";
    case P::RightTrigger:
        return "ZR";
    case P::Guide:
        return "Home";
    case P::Misc:
        return "Capture";
    default:
        return nullptr;
    }
}

} // namespace

// Any type not listed, including ones SDL adds later, falls to the Xbox style, so there is always
// a usable set of names.
PadGlyphs::Style PadGlyphs::StyleOfType(int type) {
    switch (type) {
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
        return Style::PlayStation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
        return Style::Nintendo;
    default:
        return Style::Xbox;
    }
}

std::string PadGlyphs::Name(int control, Style style) {
    // SDL names the Nintendo pads' face buttons by their labels, so A, B, X and Y stay as they are.
    const char* name = style == Style::PlayStation ? PlayStationName(control)
                       : style == Style::Nintendo  ? NintendoName(control)
                                                   : nullptr;
    // The left trigger, for example, is "L2" in the PlayStation style and "ZL" in the Nintendo
    // one, while the Xbox style has no table and always takes this fallback.
    return name ? name : PadBindings::XboxName(control);
}

} // namespace kerbside
