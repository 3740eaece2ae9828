/*
 * Maps each driving action to one pad control, refusing reserved controls and ones another action
 * has, and moves the set to and from the settings store. Load rebuilds the set through Assign, so
 * stored numbers meet the same rules as the player's choices. Display names come from a shared
 * callback first and from a fixed Xbox table otherwise.
 */
#include "services/PadBindings.hpp"

#include "core/SettingsStore.hpp"
#include "core/lang/Texts.hpp"

namespace kerbside {
namespace {

// In the order of Action, which has no steering entries here, unlike the keyboard's. The names
// become part of the stored settings' names.
constexpr const char* kNames[PadBindings::ActionCount] = {"throttle", "brake", "handbrake", "nitro",
                                                          "camera",   "pause", "backOnRoad"};
constexpr const char* kLabels[PadBindings::ActionCount] = {"keys.throttle",  "keys.brake",  "keys.handbrake",
                                                           "keys.nitro",     "keys.camera", "keys.pause",
                                                           "keys.backOnRoad"};
// An Xbox pad's names, for when the window has not said which pad is in use.
constexpr const char* kPlainNames[PadBindings::ControlCount] = {
    "A", "B", "X", "Y",     "View", "Guide", "Menu", "LS", "RS",       "LB", "RB", "↑",
    "↓", "←", "→", "Share", "P1",   "P2",    "P3",   "P4", "Touchpad", "LT", "RT"};

} // namespace

// In the order of Action: the right trigger is the throttle, the left one the brake, Start pauses
// and Back returns to the road.
PadBindings::PadBindings() : controls{RightTrigger, LeftTrigger, A, X, Y, Start, Back} {}

bool PadBindings::IsReserved(int control) {
    // The four d-pad directions are consecutive, 11 to 14, so the range depends on the order of
    // Control.
    return control == B || control == Guide || (control >= DpadUp && control <= DpadRight);
}

int PadBindings::ActionOf(int control) const {
    for (int a = 0; a < ActionCount; ++a)
        if (controls[a] == control)
            return a;
    return kNoAction;
}

bool PadBindings::Assign(int action, int control) {
    // Control 0 is the A button, so the lower bound lets 0 through, where the keyboard's refuses
    // it.
    if (action < 0 || action >= ActionCount || control < 0 || control >= ControlCount || IsReserved(control))
        return false;
    const int owner = ActionOf(control);
    if (owner != kNoAction && owner != action)
        return false;
    controls[action] = control;
    return true;
}

PadBindings PadBindings::Load(SettingsStore& store) {
    PadBindings loaded;
    const PadBindings defaults;
    // -1 stands for no control yet. With handbrake and nitro swapped, handbrake's stored X would
    // otherwise be refused as the default of nitro.
    for (int a = 0; a < ActionCount; ++a)
        loaded.controls[a] = kNoAction;
    for (int a = 0; a < ActionCount; ++a)
        if (!loaded.Assign(a, store.GetInt(Key(a), defaults.controls[a]))) {
            // A damaged or clashing set: all the buttons as they came.
            store.ReportOutOfRange(Key(a), "which is no pad control this action can take");
            // A default for this action alone could clash with a control already accepted, so the
            // set is replaced whole.
            return defaults;
        }
    return loaded;
}

// Stores the enumerators' numbers, so reordering Control would change what saved settings mean.
void PadBindings::Save(SettingsStore& store) const {
    for (int a = 0; a < ActionCount; ++a)
        store.SetInt(Key(a), controls[a]);
}

std::string PadBindings::ActionLabel(int action) {
    return action >= 0 && action < ActionCount ? Texts::Get(kLabels[action]) : std::string();
}

std::string PadBindings::Key(int action) {
    return std::string("kerbside.settings.pad.") + kNames[action];
}

std::function<std::string(int)>& PadBindings::ControlNamer() {
    static std::function<std::string(int)> namer;
    return namer;
}

std::string PadBindings::ControlName(int control) {
    if (ControlNamer()) {
        std::string name = ControlNamer()(control);
        if (!name.empty())
            return name;
    }
    return XboxName(control);
}

const char* PadBindings::XboxName(int control) {
    // kNoAction is out of range too and gives "?".
    return control >= 0 && control < ControlCount ? kPlainNames[control] : "?";
}

PadBindings& PadBindings::Current() {
    static PadBindings current;
    return current;
}

} // namespace kerbside
