#include "car/CameraClearance.hpp"

#include <algorithm>

#include "core/Mathf.hpp"
#include "core/Transform.hpp"
#include "physics/Physics.hpp"

namespace kerbside {

Vector3 CameraClearance::FollowPosition(const Transform& camera) const {
    if (m_placed && Vector3::Distance(camera.position(), m_standing) < 1e-4f)
        return m_wanted;
    return camera.position();
}

void CameraClearance::Place(Transform& camera, Vector3 pivot, Vector3 wanted, float deltaTime) {
    Vector3 standing = Resolve(pivot, wanted, deltaTime);
    camera.SetPosition(standing);
    m_wanted = wanted;
    m_standing = camera.position();
    m_placed = true;
}

Vector3 CameraClearance::Resolve(Vector3 pivot, Vector3 wanted, float deltaTime) {
    Vector3 offset = wanted - pivot;
    float length = offset.magnitude();
    if (!(length > 1e-4f))
        return KeepAboveGround(wanted, pivot.y);
    Vector3 direction = offset / length;
    float allowed = length;
    RaycastHit hit;
    if (Physics::RaycastScenery(pivot, direction, hit, length + margin))
        allowed = std::clamp(hit.distance - margin, std::min(nearest, length), length);
    if (m_distance < 0 || allowed <= m_distance)
        m_distance = allowed; // at once: never a frame inside the wall
    else
        m_distance = Mathf::MoveTowards(m_distance, allowed, easeOutSpeed * std::max(deltaTime, 0.f));
    m_distance = std::min(m_distance, length);
    float pulledIn = 1 - m_distance / length;
    Vector3 standing = Lift(pivot + direction * m_distance, liftWhenPulledIn * pulledIn);
    return KeepAboveGround(KeepOffWalls(standing, direction), pivot.y);
}

Vector3 CameraClearance::KeepOffWalls(Vector3 position, Vector3 direction) const {
    // The ray keeps the camera in front of what lies between it and the car; a facade running
    // alongside (the car sliding along it) can still come within the near plane from the side.
    // Step away from it.
    Vector3 right{direction.z, 0, -direction.x};
    if (!(right.magnitude() > 1e-3f))
        return position;
    right = right.normalized();
    for (Vector3 side : {right, -right}) {
        RaycastHit hit;
        if (Physics::RaycastScenery(position, side, hit, margin) && hit.distance < margin)
            position -= side * (margin - hit.distance);
    }
    return position;
}

Vector3 CameraClearance::Lift(Vector3 position, float metres) const {
    if (!(metres > 1e-4f))
        return position;
    // Straight up, so the camera still faces the way it did; under a ledge it stops short.
    RaycastHit hit;
    if (Physics::RaycastScenery(position, Vector3::up(), hit, metres + margin))
        metres = std::max(0.f, hit.distance - margin);
    return position + Vector3::up() * metres;
}

Vector3 CameraClearance::KeepAboveGround(Vector3 position, float pivotHeight) const {
    // Down from the pivot's height over the camera's spot, to the ground or a roof below.
    Vector3 from{position.x, std::max(position.y, pivotHeight) + 0.5f, position.z};
    RaycastHit ground;
    if (Physics::RaycastScenery(from, Vector3::down(), ground, from.y - position.y + 2) &&
        position.y < ground.point.y + aboveGround)
        position.y = ground.point.y + aboveGround;
    return position;
}

} // namespace kerbside
