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
        int maxAllowedVehicles = 12;
        // Spawn only where a vehicle would stay in play: within reach of the player's car
        // (vehicles beyond about 346 m leave play).
        float nearestSpawnDistance = 320;
        float spawnRate = 0.19f;
        float spawnStartTime = 1.5f;
        float minSpawnLane = 28;
        // Spawn points in both kerb lanes of every stretch, one every so many metres, free to use
        // once the player is this far away. Busier streets round the player (both ways, 24 cars
        // spawned within 130 m, free at 35 m) are a choice of the scene's, not yet the city's:
        // their queues at the junctions stand longer than traffic may stand.
        bool spawnBothWays = false;
        float spawnSpacing = 40;
        float clearOfPlayer = 50;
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
