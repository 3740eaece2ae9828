/*
 * Keeps CanSpawn up to date from two sources, the player's distance in FixedUpdate and the trigger
 * reports, for the spawner to read. The flag greater records that the player is the one blocking
 * the point.
 */
#include "traffic/TrafficSpawnPoint.hpp"

#include "core/Engine.hpp"
#include "core/Vector3.hpp"
#include "physics/Collider.hpp"

namespace kerbside {

void TrafficSpawnPoint::Awake() {
    CanSpawn = true;
    playertransform = gameObject().engine().FindWithTag("Player");
}

// Leaving the blocked radius frees the point at once, even with a collider still inside; that
// collider's next report blocks it again.
void TrafficSpawnPoint::FixedUpdate() {
    if (!playertransform)
        return;
    const Vector3 apart = transform().position() - playertransform->transform().position();
    // Squares are compared to spare a root: 50 m becomes 2500.
    if (apart.sqrMagnitude() < m_DistApartFromPlayer * m_DistApartFromPlayer) {
        greater = true;
        CanSpawn = false;
    } else if (greater) {
        CanSpawn = true;
        greater = false;
    }
}

void TrafficSpawnPoint::OnTriggerEnter(Collider& other) {
    CanSpawn = false;
    obj = &other.gameObject();
}

void TrafficSpawnPoint::OnTriggerStay(Collider&) {
    CanSpawn = false;
}

void TrafficSpawnPoint::OnTriggerExit(Collider&) {
    // With the player still inside the radius the point stays blocked; FixedUpdate frees it once
    // the player has left.
    if (!greater)
        CanSpawn = true;
}

bool TrafficSpawnPoint::spawnme() const {
    if (!playertransform)
        return false;
    const Transform& player = playertransform->transform();
    const Vector3 toPoint = transform().position() - player.position();
    const float distanceSquared = toPoint.sqrMagnitude();
    if (distanceSquared < m_DistApartFromPlayer * m_DistApartFromPlayer)
        return false;
    if (distanceSquared > LineOfSight * LineOfSight)
        return false;
    // With the default limits, a point 120 m away suits at 70 degrees off the player's heading but
    // not at 30.
    return Vector3::Angle(player.forward(), toPoint) > m_SpawnAngle;
}

void TrafficSpawnPoint::OnDrawGizmos() {
    if (!add && remove) {
        TargetNode.reset();
        remove = false;
    }
}

} // namespace kerbside
