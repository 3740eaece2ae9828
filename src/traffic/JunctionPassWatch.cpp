/*
 * Measures how long the junctions round the player go without a moving traffic car. In each frame
 * Watch collects the near junctions and CarPassing tests them against the spawned vehicles. The
 * running quiet time then goes to TrafficStats.
 */
#include "traffic/JunctionPassWatch.hpp"

#include "core/Engine.hpp"
#include "core/Time.hpp"
#include "traffic/TrafficSpawner.hpp"
#include "traffic/TrafficStats.hpp"
#include "traffic/TrafficVehicle.hpp"

namespace kerbside {

void JunctionPassWatch::Start() {
    m_player = gameObject().engine().FindWithTag("Player");
    m_near.reserve(junctions.size());
}

void JunctionPassWatch::Update() {
    if (m_player)
        Watch(m_player->transform().position(), Time::deltaTime());
}

bool JunctionPassWatch::Watch(Vector3 player, float seconds) {
    m_near.clear();
    for (size_t j = 0; j < junctions.size(); ++j)
        if ((junctions[j] - player).sqrMagnitude() < kNearPlayer * kNearPlayer)
            m_near.push_back(static_cast<int>(j));
    // With no junction near, the count is neither raised nor reset, and it resumes at the next
    // junction.
    if (m_near.empty())
        return false;
    bool passing = false;
    for (int j : m_near)
        if (CarPassing(junctions[static_cast<size_t>(j)])) {
            passing = true;
            break;
        }
    // Three quiet frames of 0.02 s give 0.06; one passing car sets it back to 0.
    m_quietSeconds = passing ? 0 : m_quietSeconds + seconds;
    TrafficStats::Current().RecordQuietNearPlayer(m_quietSeconds);
    return true;
}

bool JunctionPassWatch::CarPassing(Vector3 junction) const {
    if (!spawnManager)
        return false;
    for (const Ref<SceneObject>& vehicle : spawnManager->spawnedVehicles) {
        // The list can hold empty or inactive entries, which do not count as traffic.
        if (!vehicle || !vehicle->activeSelf())
            continue;
        if ((vehicle->transform().position() - junction).sqrMagnitude() > kJunctionReach * kJunctionReach)
            continue;
        const TrafficVehicle* ai = vehicle->GetComponent<TrafficVehicle>();
        if (ai && ai->currentspeed > kMovingSpeed)
            return true;
    }
    return false;
}

} // namespace kerbside
