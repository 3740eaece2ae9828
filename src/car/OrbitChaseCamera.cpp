#include "car/OrbitChaseCamera.hpp"

#include <cmath>

#include "car/CameraTargetFinder.hpp"
#include "core/Input.hpp"
#include "core/Mathf.hpp"
#include "core/Time.hpp"

namespace kerbside {

void OrbitChaseCamera::FixedUpdate() {
    const float dt = Time::fixedDeltaTime();
    CameraTargetFinder::Refresh(Target, findbyname, Gameobjname);
    // The look input keeps adding up while there is nothing to look at.
    TakeLookInput(dt);
    if (!Target)
        return;
    Follow(dt);
}

void OrbitChaseCamera::TakeLookInput(float dt) {
    mouseX += Input::look().x * Sensitivity * dt;
    mouseY += Input::look().y * Sensitivity * dt;
    mouseY = Mathf::Clamp(mouseY, -ClampValue, lowerbound);
    rottarget = mouseX;
}

void OrbitChaseCamera::Follow(float dt) {
    Transform& camera = transform();
    const Transform& target = Target->transform();
    const Vector3 targetPosition = target.position();
    HeightFromTarget = -mouseY;
    // The camera stands on the line from the target to where it follows, so it faces the same way.
    Vector3 followed = m_clearance.FollowPosition(camera);
    float yaw =
        Mathf::LerpAngle(camera.eulerAngles().y, target.eulerAngles().y + rottarget, RotationDamping * dt);
    float height = Mathf::Lerp(followed.y, targetPosition.y + HeightFromTarget, HeightDamping * dt);
    float radians = yaw * Mathf::Deg2Rad;
    Vector3 wanted = targetPosition - Vector3{std::sin(radians), 0, std::cos(radians)} * DistanceFromTarget;
    Vector3 position = Vector3::Lerp(followed, wanted, FollowSpeed * dt);
    position.y = height;
    m_clearance.Place(camera, targetPosition, position, dt);
    camera.LookAt(targetPosition);
}

} // namespace kerbside
