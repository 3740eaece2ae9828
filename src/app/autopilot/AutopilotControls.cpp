/*
 * Writes driving commands into the shared drive input, either as analogue axes or as on/off keys,
 * where later writes replace earlier ones.
 */
#include "app/autopilot/AutopilotControls.hpp"

#include "app/autopilot/RouteFollower.hpp"
#include "core/Input.hpp"

namespace kerbside {

void AutopilotControls::Set(const DriveCommand& command) {
    DriveInput& drive = Input::drive();
    drive.SetPedal(command.vertical);
    drive.steer = command.horizontal;
    drive.handbrake = command.handbrake;
}

void AutopilotControls::Release() {
    Set({});
    // Set leaves steerKeys alone, so a key steer left by PressKeys has to be cleared separately.
    Input::drive().steerKeys = 0;
}

void AutopilotControls::PressKeys(bool throttle, bool brake, bool left, bool right) {
    // Opposite keys cancel: left and right together give 0.
    const float steer = (right ? 1.f : 0.f) - (left ? 1.f : 0.f);
    DriveInput& drive = Input::drive();
    drive.SetPedal((throttle ? 1.f : 0.f) - (brake ? 1.f : 0.f));
    drive.steer = steer;
    drive.steerKeys = steer;
    drive.handbrake = false;
}

float AutopilotControls::Steering() {
    return Input::drive().steer;
}

} // namespace kerbside
