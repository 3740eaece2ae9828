#include "core/Input.hpp"

#include "core/RecordingAxisNames.hpp"

#include <unordered_set>

namespace kerbside {
namespace {

struct InputState {
    DriveInput drive;
    LookInput look;
    std::unordered_set<std::string> held, downThisFrame;
    Vector3 acceleration;
    bool touchInUse = false;
};

InputState& State() {
    static InputState s;
    return s;
}

} // namespace

DriveInput& Input::drive() {
    return State().drive;
}

LookInput& Input::look() {
    return State().look;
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
    namespace Names = RecordingAxisNames;
    const InputState& s = State();
    Snapshot snapshot{{{Names::kPedal, s.drive.pedal()},
                       {Names::kSteer, s.drive.steer},
                       {Names::kSteerKeys, s.drive.steerKeys},
                       {Names::kLookX, s.look.x},
                       {Names::kLookY, s.look.y}},
                      {s.held.begin(), s.held.end()},
                      s.acceleration,
                      s.touchInUse};
    if (s.drive.handbrake)
        snapshot.held.insert(Names::kHandbrakeButton);
    return snapshot;
}

void Input::Restore(const Snapshot& snapshot) {
    namespace Names = RecordingAxisNames;
    InputState& s = State();
    auto axis = [&](const char* name) {
        auto it = snapshot.axes.find(name);
        return it == snapshot.axes.end() ? 0.f : it->second;
    };
    s.drive.SetPedal(axis(Names::kPedal));
    s.drive.steer = axis(Names::kSteer);
    s.drive.steerKeys = axis(Names::kSteerKeys);
    s.drive.handbrake = snapshot.held.count(Names::kHandbrakeButton) > 0;
    s.look = {axis(Names::kLookX), axis(Names::kLookY)};
    auto replayed = [&](const std::string& name) {
        return name != Names::kHandbrakeButton && snapshot.held.count(name) > 0;
    };
    std::erase_if(s.held, [&](const std::string& name) { return !replayed(name); });
    for (const std::string& name : snapshot.held)
        if (replayed(name))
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
