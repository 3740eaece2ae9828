#include "car/FollowCamera.hpp"

#include <cmath>

#include "car/CameraTargetFinder.hpp"
#include "core/Mathf.hpp"
#include "core/Time.hpp"

namespace kerbside {

FollowCamera::FollowCamera(float distanceFromTarget, float damping)
    : DistanceFromTarget(distanceFromTarget), RotationDamping(damping), HeightDamping(damping) {}

void FollowCamera::FindTarget() {
    CameraTargetFinder::Refresh(Target, findbyname, Gameobjname);
}

void FollowCamera::Follow(float heading, float height, float deltaTime) {
    Transform& camera = transform();
    const Vector3 targetPosition = Target->transform().position();
    // The camera stands on the line from the target to where it follows, so it faces the same way.
    const Vector3 followed = m_clearance.FollowPosition(camera);
    float yaw = Mathf::LerpAngle(camera.eulerAngles().y, heading, RotationDamping * deltaTime);
    float y = Mathf::Lerp(followed.y, targetPosition.y + height, HeightDamping * deltaTime);
    float radians = yaw * Mathf::Deg2Rad;
    Vector3 wanted = targetPosition - Vector3{std::sin(radians), 0, std::cos(radians)} * DistanceFromTarget;
    Vector3 position = Approach(followed, wanted, FollowSpeed * deltaTime);
    position.y = y;
    // The walls are judged over the physics step, whatever time the view eases by.
    m_clearance.Place(camera, targetPosition, position, Time::fixedDeltaTime());
    camera.LookAt(targetPosition);
}

Vector3 FollowCamera::Approach(Vector3 from, Vector3 wanted, float share) const {
    return Vector3::Lerp(from, wanted, share);
}

} // namespace kerbside
