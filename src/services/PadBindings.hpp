#pragma once

#include <functional>
#include <string>

namespace kerbside {

class SettingsStore;

// The player's gamepad buttons for driving, kept in the settings store beside the keys, under the
// game's own keys. A control is a button in SDL's numbering (A 0 … touchpad 20) or one of the two
// triggers after them. The d-pad belongs to the menus and the steering, B to going back and the
// guide button to the system: they cannot be taken, and no control does two things. The stick
// always steers, so a player cannot lock themselves out.
class PadBindings {
  public:
    enum Action { Throttle, Brake, Handbrake, Nitro, Camera, Pause, BackOnRoad, ActionCount };
    enum Control {
        A,
        B,
        X,
        Y,
        Back,
        Guide,
        Start,
        LeftStick,
        RightStick,
        LeftShoulder,
        RightShoulder,
        DpadUp,
        DpadDown,
        DpadLeft,
        DpadRight,
        Misc,
        Paddle1,
        Paddle2,
        Paddle3,
        Paddle4,
        Touchpad,
        LeftTrigger,
        RightTrigger,
        ControlCount
    };
    static constexpr int kButtonCount = LeftTrigger;
    static constexpr int kNoAction = -1;

    int controls[ActionCount];
    // The action whose control the settings screen is waiting for, or kNoAction.
    int awaiting = kNoAction;
    // The last control offered was refused (another action's, or the menus').
    bool refused = false;

    PadBindings();
    static PadBindings Load(SettingsStore& store);
    void Save(SettingsStore& store) const;
    // Binds `control` to `action` unless another action or the menus have it; returns whether it did.
    bool Assign(int action, int control);
    // The action bound to `control`, or kNoAction.
    int ActionOf(int control) const;
    static bool IsReserved(int control);
    static std::string ActionLabel(int action);
    static std::string Key(int action);
    // What the control is called on the pad in use (its glyph); the window teaches it the pad.
    static std::string ControlName(int control);
    // The names on an Xbox pad, the most common: what a pad the window does not know is taken for.
    static const char* XboxName(int control);
    static std::function<std::string(int)>& ControlNamer();

    static PadBindings& Current();
};

} // namespace kerbside
