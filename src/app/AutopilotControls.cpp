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
}

float AutopilotControls::Steering() {
    return Input::GetAxis("Horizontal");
}

} // namespace kerbside
