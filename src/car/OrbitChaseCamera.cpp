#include "car/OrbitChaseCamera.hpp"

#include "core/Input.hpp"
#include "core/Mathf.hpp"
#include "core/Time.hpp"

namespace kerbside {

void OrbitChaseCamera::FixedUpdate() {
    const float dt = Time::fixedDeltaTime();
    FindTarget();
    // The look input keeps adding up while there is nothing to look at.
    TakeLookInput(dt);
    if (!Target)
        return;
    HeightFromTarget = -mouseY;
    Follow(Target->transform().eulerAngles().y + rottarget, HeightFromTarget, dt);
}

void OrbitChaseCamera::TakeLookInput(float dt) {
    mouseX += Input::look().x * Sensitivity * dt;
    mouseY += Input::look().y * Sensitivity * dt;
    mouseY = Mathf::Clamp(mouseY, -ClampValue, lowerbound);
    rottarget = mouseX;
}

} // namespace kerbside
