#include "car/ChaseCamera.hpp"

#include <cmath>

#include "car/CameraTargetFinder.hpp"
#include "car/VectorSlerp.hpp"
#include "core/Mathf.hpp"
#include "core/Time.hpp"

namespace kerbside {

void ChaseCamera::FixedUpdate() {
    CameraTargetFinder::Refresh(Target, findbyname, Gameobjname);
    if (!Target)
        return;
    const float dt = Time::smoothDeltaTime();
    Transform& camera = transform();
    const Transform& target = Target->transform();
    const Vector3 targetPosition = target.position();
    // The camera stands on the line from the target to where it follows, so it faces the same way.
    Vector3 position = m_clearance.FollowPosition(camera);
    float yaw = Mathf::LerpAngle(camera.eulerAngles().y, target.eulerAngles().y, RotationDamping * dt);
    float height = Mathf::Lerp(position.y, targetPosition.y + HeightFromTarget, HeightDamping * dt);
    float radians = yaw * Mathf::Deg2Rad;
    Vector3 wanted = targetPosition - Vector3{std::sin(radians), 0, std::cos(radians)} * DistanceFromTarget;
    switch (_lerptype) {
    case LerpType::spherical:
        position = VectorSlerp::Slerp(position, wanted, FollowSpeed * dt);
        break;
    case LerpType::Linear:
        position = Vector3::Lerp(position, wanted, FollowSpeed * dt);
        break;
    }
    position.y = height;
    m_clearance.Place(camera, targetPosition, position, Time::fixedDeltaTime());
    camera.LookAt(targetPosition);
}

} // namespace kerbside
