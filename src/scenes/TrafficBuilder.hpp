#pragma once

#include <set>
#include <vector>

#include "core/Ref.hpp"
#include "core/SceneObject.hpp"
#include "scenes/RoadNodePlan.hpp"
#include "scenes/TrafficLightBuilder.hpp"
#include "scenes/TrafficVehicleBuilder.hpp"
#include "traffic/DestroyAi.hpp"
#include "traffic/NxGateWaySpawnSetup.hpp"
#include "traffic/NxNodeSystem.hpp"
#include "traffic/NxScenemanager.hpp"
#include "traffic/NxSpawnManager.hpp"

namespace kerbside {

class CityLayout;
class Engine;

// The traffic of the city with traffic (scene 2), from the city's layout and the districts open
// when the scene is built: the road node graph over every open street (one NxNodeSystem road per
// lane, its nodes facing their next node, junction nodes with their turns), the scene manager of
// the node editor, traffic lights with zones and groups at the main crossings, a spawn point on
// every lane long enough, removal volumes at the dead ends before closed districts' barriers, the
// vehicle templates (car, van, bus) and the spawn manager with its pool. Call it inside the
// scene's builder, after the player's car is built.
class TrafficBuilder {
  public:
    // Scene data of the traffic; tools and benchmarks may change the process-wide defaults
    // before a scene is built.
    struct Settings {
        // Enough cars that one passes the junctions round the player every few seconds, yet
        // few enough that the lights' queues clear.
        int maxAllowedVehicles = 24;
        // Spawn where the player is: near enough that the new cars drive the streets round the
        // taxi (vehicles beyond about 346 m leave play and return to the pool).
        float nearestSpawnDistance = 130;
        float spawnRate = 0.19f;
        float spawnStartTime = 1.5f;
        float minSpawnLane = 28;
        // Spawn points in both kerb lanes of every stretch, one every so many metres, and free to
        // use once the player is this far away.
        bool spawnBothWays = true;
        float spawnSpacing = 40;
        float clearOfPlayer = 35;
        RoadNodePlan::Settings nodes;
        TrafficLightBuilder::Settings lights;
    };

    struct Parts {
        Ref<NxSpawnManager> spawnManager;
        Ref<NxScenemanager> sceneManager;
        std::vector<Ref<NxNodeSystem>> roadSystems;
        std::vector<Ref<SceneObject>> nodes; // in the plan's order
        std::vector<Ref<NxGateWaySpawnSetup>> spawnPoints;
        std::vector<Ref<DestroyAi>> removalVolumes;
        std::vector<TrafficLightBuilder::Junction> junctions;
    };

    static Settings& Defaults();
    static Parts Build(Engine& engine, const CityLayout& layout, const std::set<int>& openDistricts);
    static Parts Build(Engine& engine, const CityLayout& layout, const std::set<int>& openDistricts,
                       const Settings& settings);
    // The districts the progress store holds as bought, and the centre.
    static std::set<int> OpenDistricts(const CityLayout& layout);
    static std::vector<Template> VehicleTemplates();
};

} // namespace kerbside
