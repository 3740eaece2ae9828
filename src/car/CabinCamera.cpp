#include "car/CabinCamera.hpp"

#include "car/CameraTargetFinder.hpp"
#include "core/Input.hpp"
#include "core/Mathf.hpp"
#include "core/Quaternion.hpp"
#include "core/Time.hpp"

namespace kerbside {

void CabinCamera::Update() {
    CameraTargetFinder::Refresh(Target, findbyname, Gameobjname);
    if (!Target)
        return;
    const float dt = Time::deltaTime();
    // The y part of the car's rotation as a unit quaternion, read as degrees: at most a degree of
    // roll, the way the view has always leant.
    vehiclerotation = Target->transform().rotation().y;
    mouseX += Input::look().x;
    mouseY -= Input::look().y;
    mouseX = Mathf::Clamp(mouseX, -mouseXclamp, mouseXclamp);
    mouseY = Mathf::SmoothDamp(mouseY, vehiclerotation, Yorientationvelocity, dt * SmoothSpeed, dt);
    transform().SetLocalRotation(Quaternion::Euler(0, mouseX, mouseY));
}

} // namespace kerbside
