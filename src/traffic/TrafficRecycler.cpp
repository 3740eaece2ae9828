/*
 * Checks one pool vehicle a frame, and hides it through TrafficVehicle::LeavePlay when
 * WouldRecycle finds it too far from the player's car for its direction.
 */
#include "traffic/TrafficRecycler.hpp"

#include <cmath>

#include "core/Engine.hpp"
#include "traffic/TrafficSpawner.hpp"
#include "traffic/TrafficVehicle.hpp"

namespace kerbside {

void TrafficRecycler::Start() {
    m_player = gameObject().engine().FindWithTag("Player");
}

void TrafficRecycler::Update() {
    if (!m_player || !spawnManager || spawnManager->spawnedVehicles.empty())
        return;
    // The modulo uses the current size, so the index stays valid if the pool shrinks.
    m_next = (m_next + 1) % spawnManager->spawnedVehicles.size();
    const Ref<SceneObject>& vehicle = spawnManager->spawnedVehicles[m_next];
    if (!vehicle || !vehicle->activeSelf())
        return;
    const Transform& player = m_player->transform();
    if (!WouldRecycle(vehicle->transform().position(), player.position(), player.forward()))
        return;
    if (TrafficVehicle* ai = vehicle->GetComponent<TrafficVehicle>())
        ai->LeavePlay("out of sight");
}

bool TrafficRecycler::WouldRecycle(Vector3 vehicle, Vector3 player, Vector3 facing) const {
    Vector3 offset = vehicle - player;
    offset.y = 0;
    const float distanceSquared = offset.sqrMagnitude();
    if (distanceSquared <= recycleDistance * recycleDistance)
        return false;
    if (distanceSquared > recycleAheadDistance * recycleAheadDistance)
        return true;
    facing.y = 0;
    const float facingLength = facing.magnitude();
    // A car pointing straight up or down has no flat heading, so nothing within
    // recycleAheadDistance is recycled.
    if (facingLength < 1e-3f)
        return false;
    const float cosine = Vector3::Dot(offset, facing) / (std::sqrt(distanceSquared) * facingLength);
    // A cosine falls as the angle grows: with 50 degrees the limit is about 0.64, so a vehicle 200
    // m away and 60 degrees off (0.5) goes.
    return cosine < std::cos(aheadHalfAngle * 3.14159265f / 180.f);
}

} // namespace kerbside
