/*
 * Makes the hidden pool in Awake and afterwards only moves and shows its members, so a spawn tick
 * creates no object. The repeating tick set up in Start draws one pool entry and one point near
 * the player, and PlaceAndShow runs if the vehicle is hidden and the point is free and has a first
 * node. Hiding a vehicle is enough to make it drawable again.
 */
#include "traffic/TrafficSpawner.hpp"

#include <string>

#include "core/Engine.hpp"
#include "core/Random.hpp"
#include "core/Time.hpp"
#include "traffic/TrafficEvents.hpp"
#include "traffic/TrafficStats.hpp"
#include "traffic/TrafficVehicle.hpp"

namespace kerbside {

void TrafficSpawner::Awake() {
    Spawn();
    spawnpoints.clear();
    for (TrafficSpawnPoint* point : gameObject().engine().FindComponents<TrafficSpawnPoint>())
        spawnpoints.emplace_back(point);
}

void TrafficSpawner::Start() {
    player = gameObject().engine().FindWithTag("Player");
    // The spawner's limits overwrite whatever each point was set up with.
    for (const Ref<TrafficSpawnPoint>& point : spawnpoints) {
        if (!point)
            continue;
        point->LineOfSight = LineOfSight;
        point->m_DistApartFromPlayer = m_DistApartFromPlayer;
        point->m_SpawnAngle = m_SpawnAngle;
        point->distanceapart = distanceapart;
    }
    InvokeRepeating([this] { ManageSpawnAI(); }, SpawnStartTime, SpawnRate);
}

void TrafficSpawner::Update() {
    TrafficStats::Current().SampleInPlay(VehiclesInPlay(), Time::deltaTime());
}

void TrafficSpawner::Spawn() {
    Engine& engine = gameObject().engine();
    if (!Pvehicles)
        Pvehicles = &engine.CreateObject("AI");
    spawnedVehicles.clear();
    // A scene without templates has an empty pool (and its ticks spawn nothing).
    if (!vehicles.empty()) {
        for (int i = 0; i < MaxAllowedVehicles; ++i) {
            vehicleindex = Random::Range(0, static_cast<int>(vehicles.size()));
            Template stored = vehicles[vehicleindex];
            stored.position = Vector3::zero();
            stored.rotation = Quaternion::identity();
            SceneObject* vehicle = stored.Instantiate();
            // A failed copy is skipped, so the pool can end up smaller than MaxAllowedVehicles.
            if (!vehicle)
                continue;
            vehicle->name = stored.name() + " " + std::to_string(i);
            // TrafficVehicle recognises other traffic by a root object named "AI", so braking for
            // each other depends on this parent.
            vehicle->transform().SetParent(&Pvehicles->transform(), false);
            spawnedVehicles.emplace_back(vehicle);
            vehicle->SetActive(false);
        }
    }
    numofveh = static_cast<int>(spawnedVehicles.size());
}

// Returns the squared distance, so callers compare it with a squared limit: 700 m becomes 490000.
float TrafficSpawner::CalculateDistance(Vector3 currentposition, Vector3 targetposition) const {
    return (currentposition - targetposition).sqrMagnitude();
}

void TrafficSpawner::FindNearestSpawnPoints() {
    nearestspawn.clear();
    nearestspawn.reserve(spawnpoints.size()); // room for all at once: a later tick allocates nothing
    if (!player)
        return;
    const Vector3 at = player->transform().position();
    for (const Ref<TrafficSpawnPoint>& point : spawnpoints)
        if (point && CalculateDistance(point->transform().position(), at) <
                         NearestSpawnDistance * NearestSpawnDistance)
            nearestspawn.push_back(point);
}

// A tick that draws a vehicle already in play shows none, even while others wait hidden.
void TrafficSpawner::ManageSpawnAI() {
    FindNearestSpawnPoints();
    // Both indices are drawn before the lists are tested for being empty, so neither may be used
    // until its list has passed that test.
    vehicleindex = Random::Range(0, static_cast<int>(spawnedVehicles.size()));
    spawnindex = Random::Range(0, static_cast<int>(nearestspawn.size()));
    if (spawnedVehicles.empty())
        return;
    const Ref<SceneObject>& drawn = spawnedVehicles[vehicleindex];
    // With 7 of 10 vehicles in play, about 7 ticks in 10 end here.
    if (!drawn || drawn->activeSelf())
        return;
    veh = drawn;
    if (nearestspawn.empty())
        return;
    TrafficSpawnPoint& point = *nearestspawn[spawnindex];
    if (!point.CanSpawn)
        return;
    // A point that names no first node would send a vehicle nowhere: it is passed over.
    if (!point.TargetNode)
        return;
    PlaceAndShow(*drawn, point);
}

void TrafficSpawner::PlaceAndShow(SceneObject& vehicle, TrafficSpawnPoint& point) {
    Transform& placed = vehicle.transform();
    // A world position is stored as a local one, which agrees only while the parent sits unrotated
    // and unscaled at the origin.
    placed.SetLocalPosition(point.transform().position());
    // LookAt aims from the vehicle's current place, so the position must be set first.
    if (Lookat)
        placed.LookAt(point.TargetNode->transform().position());
    else
        placed.SetLocalRotation(point.TargetNode->transform().localRotation());

    if (TrafficVehicle* ai = vehicle.GetComponent<TrafficVehicle>()) {
        ai->TargetNode = point.TargetNode;
        ai->trafficlightctrl.reset();
        ai->TriggerObject.reset();
        ai->callsensor = false;
        ai->Stop = false;
        ai->Trafficlightbraking = false;
        ai->AngleBraking = false;
        // A vehicle hidden while braking still has a top speed of 0 and could not drive off
        // without this.
        ai->topspeed = ai->backuptopspeed;
        ai->Brakemul = 0;
        ai->returntriggerstay = false;
    }
    // Shown last, so the vehicle enters play with its new place and target already set.
    vehicle.SetActive(true);
    ++TrafficStats::Current().spawned;
    TrafficEvents::kSpawn.Emit(vehicle.name, point.gameObject().name);
}

int TrafficSpawner::VehiclesInPlay() const {
    int inPlay = 0;
    for (const Ref<SceneObject>& vehicle : spawnedVehicles)
        if (vehicle && vehicle->activeSelf())
            ++inPlay;
    return inPlay;
}

} // namespace kerbside
