/*
 * Holds one process-wide input state that feeders write and the game reads. SetButton turns a
 * change from up to down into a press that lasts until EndFrame. Capture copies the state into a
 * snapshot, and Restore writes one back through the same press logic, so a replay needs EndFrame
 * between snapshots just as live input does.
 */
#include "core/Input.hpp"

#include "core/RecordingAxisNames.hpp"

#include <functional>
#include <unordered_map>

namespace kerbside {
namespace {

// Looks names up as they are written in the code, without making a string of them.
struct NameHash {
    using is_transparent = void;
    // A string and a string_view with equal text hash alike, so find() can take the view directly.
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

template <class Value> using ByName = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

struct ButtonState {
    bool held = false;
    bool downThisFrame = false;
};

struct InputState {
    DriveInput drive;
    LookInput look;
    ByName<ButtonState> buttons;
    Vector3 acceleration;
    bool touchInUse = false;
};

InputState& State() {
    static InputState s;
    return s;
}

template <class Value> Value& Entry(ByName<Value>& entries, std::string_view name) {
    auto it = entries.find(name);
    // The string is built only for a name not seen before.
    if (it == entries.end())
        it = entries.emplace(std::string(name), Value{}).first;
    return it->second;
}

template <class Value> const Value* Find(const ByName<Value>& entries, std::string_view name) {
    auto it = entries.find(name);
    return it == entries.end() ? nullptr : &it->second;
}

} // namespace

DriveInput& Input::drive() {
    return State().drive;
}

LookInput& Input::look() {
    return State().look;
}

bool Input::GetButton(std::string_view name) {
    const ButtonState* button = Find(State().buttons, name);
    return button && button->held;
}

bool Input::GetButtonDown(std::string_view name) {
    const ButtonState* button = Find(State().buttons, name);
    return button && button->downThisFrame;
}

void Input::SetButton(std::string_view name, bool down) {
    // Letting go of a button never pressed still keeps its name: its first press allocates nothing.
    ButtonState& button = Entry(State().buttons, name);
    // Repeating `down` while the button is held makes no second press. A release leaves the flag
    // alone, so a press and release within one frame still reads as down until EndFrame.
    if (down && !button.held)
        button.downThisFrame = true;
    button.held = down;
}

Vector3 Input::acceleration() {
    return State().acceleration;
}

void Input::SetAcceleration(Vector3 a) {
    State().acceleration = a;
}

bool Input::touchInUse() {
    return State().touchInUse;
}

void Input::SetTouchInUse(bool inUse) {
    State().touchInUse = inUse;
}
Input::Snapshot Input::Capture() {
    namespace Names = RecordingAxisNames;
    const InputState& s = State();
    Snapshot snapshot{{{Names::kPedal, s.drive.pedal()},
                       {Names::kSteer, s.drive.steer},
                       {Names::kSteerKeys, s.drive.steerKeys},
                       {Names::kLookX, s.look.x},
                       {Names::kLookY, s.look.y}},
                      {},
                      s.acceleration,
                      s.touchInUse};
    // Presses are not stored: Restore derives them from what was up before.
    for (const auto& [name, button] : s.buttons)
        if (button.held)
            snapshot.held.insert(name);
    // The handbrake lives in the drive, not among the buttons, so it travels under a reserved
    // name.
    if (s.drive.handbrake)
        snapshot.held.insert(Names::kHandbrakeButton);
    return snapshot;
}

void Input::Restore(const Snapshot& snapshot) {
    namespace Names = RecordingAxisNames;
    InputState& s = State();
    // An axis the snapshot lacks reads as 0, not as its previous value.
    auto axis = [&](const char* name) {
        auto it = snapshot.axes.find(name);
        return it == snapshot.axes.end() ? 0.f : it->second;
    };
    s.drive.SetPedal(axis(Names::kPedal));
    s.drive.steer = axis(Names::kSteer);
    s.drive.steerKeys = axis(Names::kSteerKeys);
    s.drive.handbrake = snapshot.held.count(Names::kHandbrakeButton) > 0;
    s.look = {axis(Names::kLookX), axis(Names::kLookY)};
    // Leaves out the handbrake's reserved name, which was already applied to the drive and must
    // not become a button too.
    auto replayed = [&](const std::string& name) {
        return name != Names::kHandbrakeButton && snapshot.held.count(name) > 0;
    };
    for (auto& [name, button] : s.buttons)
        if (button.held && !replayed(name))
            button.held = false;
    // Going through SetButton keeps held buttons from being pressed again: if A is held and the
    // snapshot holds A and B, only B goes down this frame.
    for (const std::string& name : snapshot.held)
        if (replayed(name))
            SetButton(name, true);
    s.acceleration = snapshot.acceleration;
    s.touchInUse = snapshot.touchInUse;
}

void Input::Reset() {
    // Drops the known button names as well, so the next SetButton for each creates its entry anew.
    State() = InputState{};
}

void Input::EndFrame() {
    // Only the press ends here; `held` stays until a release.
    for (auto& [name, button] : State().buttons)
        button.downThisFrame = false;
}

} // namespace kerbside
