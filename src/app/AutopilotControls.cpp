/*
 * Turns driving decisions into writes to the shared Input state. Release goes through Set with a
 * default command and then also clears the keyboard steering axis, which Set leaves alone.
 */
#include "app/AutopilotControls.hpp"

#include "app/RouteFollower.hpp"
#include "core/Input.hpp"

namespace kerbside {

void AutopilotControls::Set(const DriveCommand& command) {
    Input::SetAxis("Vertical", command.vertical);
    Input::SetAxis("Horizontal", command.horizontal);
    Input::SetButton("Handbrake", command.handbrake);
}

void AutopilotControls::Release() {
    Set({});
    Input::SetAxis("Steer Keys", 0);
}

void AutopilotControls::PressKeys(bool throttle, bool brake, bool left, bool right) {
    // Opposite keys held together cancel out: left and right give 1 - 1 = 0.
    float steer = (right ? 1.f : 0.f) - (left ? 1.f : 0.f);
    Input::SetAxis("Vertical", (throttle ? 1.f : 0.f) - (brake ? 1.f : 0.f));
    Input::SetAxis("Horizontal", steer);
    Input::SetAxis("Steer Keys", steer);
    Input::SetButton("Handbrake", false);
}

float AutopilotControls::Steering() {
    return Input::GetAxis("Horizontal");
}

} // namespace kerbside
