#include "core/Input.hpp"

#include <functional>
#include <unordered_map>

namespace kerbside {
namespace {

// Looks names up as they are written in the code, without making a string of them.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

template <class Value> using ByName = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

struct Axis {
    float value = 0;
    bool fed = false; // a snapshot restored without it takes it away
};

struct ButtonState {
    bool held = false;
    bool downThisFrame = false;
};

struct InputState {
    ByName<Axis> axes;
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
    if (it == entries.end())
        it = entries.emplace(std::string(name), Value{}).first;
    return it->second;
}

template <class Value> const Value* Find(const ByName<Value>& entries, std::string_view name) {
    auto it = entries.find(name);
    return it == entries.end() ? nullptr : &it->second;
}

} // namespace

float Input::GetAxis(std::string_view name) {
    const Axis* axis = Find(State().axes, name);
    return axis && axis->fed ? axis->value : 0.f;
}

void Input::SetAxis(std::string_view name, float value) {
    Axis& axis = Entry(State().axes, name);
    axis.value = value;
    axis.fed = true;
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
    const InputState& s = State();
    Snapshot snapshot{{}, {}, s.acceleration, s.touchInUse};
    for (const auto& [name, axis] : s.axes)
        if (axis.fed)
            snapshot.axes.emplace(name, axis.value);
    for (const auto& [name, button] : s.buttons)
        if (button.held)
            snapshot.held.insert(name);
    return snapshot;
}

void Input::Restore(const Snapshot& snapshot) {
    InputState& s = State();
    for (auto& [name, axis] : s.axes)
        axis.fed = false;
    for (const auto& [name, value] : snapshot.axes)
        SetAxis(name, value);
    for (auto& [name, button] : s.buttons)
        if (button.held && !snapshot.held.count(name))
            button.held = false;
    for (const std::string& name : snapshot.held)
        SetButton(name, true);
    s.acceleration = snapshot.acceleration;
    s.touchInUse = snapshot.touchInUse;
}

void Input::Reset() {
    State() = InputState{};
}

void Input::EndFrame() {
    for (auto& [name, button] : State().buttons)
        button.downThisFrame = false;
}

} // namespace kerbside
