#pragma once

#include <vector>

#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/SceneObject.hpp"
#include "core/Template.hpp"
#include "core/Vector3.hpp"
#include "traffic/TrafficSpawnPoint.hpp"

namespace kerbside {

// The city's traffic pool and spawn cycle. When created it makes every traffic vehicle of the
// scene at once, hidden, under one parent object named "AI"; from scene start a repeating tick
// shows one hidden vehicle at a time at a random free spawn point near the player, aimed at that
// point's first road node. Vehicles leave play by hiding themselves and so come back to the pool.
class TrafficSpawner : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    std::vector<Ref<TrafficSpawnPoint>> spawnpoints;
    float checkspawndist = 10;
    std::vector<Template> vehicles;
    float Delaytime = 5;
    int MaxAllowedVehicles = 10;
    float distanceapart = 20;
    float m_DistApartFromPlayer = 50;
    float m_SpawnAngle = 50;
    float LineOfSight = 200;
    float NearestSpawnDistance = 700;
    float SpawnRate = 0.19f;
    float SpawnStartTime = 1.5f;
    bool Lookat = true;
    Ref<SceneObject> player;
    std::vector<Ref<SceneObject>> spawnedVehicles;
    Ref<SceneObject> veh;
    bool parentspawnedvehicles = true;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Fills the pool: MaxAllowedVehicles vehicles drawn from the templates, all hidden.
    void Spawn();
    // One spawn tick.
    void ManageSpawnAI();
    float CalculateDistance(Vector3 currentposition, Vector3 targetposition) const;

    int VehiclesInPlay() const;
    const Ref<SceneObject>& trafficParent() const { return Pvehicles; }
    int numberOfVehicles() const { return numofveh; }

  private:
    int spawnindex = 0;
    int vehicleindex = 0;
    float counter = 0;
    float starter = 0;
    Ref<SceneObject> Pvehicles;
    int numofveh = 0;
    std::vector<Ref<TrafficSpawnPoint>> nearestspawn;

    void FindNearestSpawnPoints();
    void PlaceAndShow(SceneObject& vehicle, TrafficSpawnPoint& point);
};

} // namespace kerbside
