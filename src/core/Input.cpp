#include "core/Input.hpp"

#include <unordered_map>
#include <unordered_set>

namespace kerbside {
namespace {

struct InputState {
    std::unordered_map<std::string, float> axes;
    std::unordered_set<std::string> held, downThisFrame;
    Vector3 acceleration;
    bool touchInUse = false;
};

InputState& State() {
    static InputState s;
    return s;
}

} // namespace

float Input::GetAxis(const std::string& name) {
    auto& axes = State().axes;
    auto it = axes.find(name);
    return it == axes.end() ? 0.f : it->second;
}

void Input::SetAxis(const std::string& name, float value) {
    State().axes[name] = value;
}

bool Input::GetButton(const std::string& name) {
    return State().held.count(name) > 0;
}

bool Input::GetButtonDown(const std::string& name) {
    return State().downThisFrame.count(name) > 0;
}

void Input::SetButton(const std::string& name, bool down) {
    InputState& s = State();
    if (down) {
        if (s.held.insert(name).second)
            s.downThisFrame.insert(name);
    } else {
        s.held.erase(name);
    }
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
    return {{s.axes.begin(), s.axes.end()}, {s.held.begin(), s.held.end()}, s.acceleration, s.touchInUse};
}

void Input::Restore(const Snapshot& snapshot) {
    InputState& s = State();
    s.axes = {snapshot.axes.begin(), snapshot.axes.end()};
    std::erase_if(s.held, [&](const std::string& name) { return !snapshot.held.count(name); });
    for (const std::string& name : snapshot.held)
        SetButton(name, true);
    s.acceleration = snapshot.acceleration;
    s.touchInUse = snapshot.touchInUse;
}

void Input::Reset() {
    State() = InputState{};
}

void Input::EndFrame() {
    State().downThisFrame.clear();
}

} // namespace kerbside
