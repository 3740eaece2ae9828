#pragma once

#include <set>
#include <vector>

#include "core/Ref.hpp"
#include "core/SceneObject.hpp"
#include "scenes/RoadNodePlan.hpp"
#include "scenes/TrafficLightBuilder.hpp"
#include "scenes/TrafficVehicleBuilder.hpp"
#include "traffic/NodeEditor.hpp"
#include "traffic/RoadNodeChain.hpp"
#include "traffic/TrafficRemovalZone.hpp"
#include "traffic/TrafficSpawnPoint.hpp"
#include "traffic/TrafficSpawner.hpp"

namespace kerbside {

class CityLayout;
class Engine;

// The traffic of the city with traffic (scene 2), from the city's layout and the districts open
// when the scene is built: the road node graph over every open street (one RoadNodeChain road per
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
        // The pool is kept round the player: spawns only on streets near the player's car, and
        // cars that fall well behind it go back to the pool (vehicles beyond about 346 m leave
        // play anyway). More cars than this, or a wider ring, stand in queues at the junctions
        // for longer than traffic may stand.
        float nearestSpawnDistance = 120;
        float spawnRate = 0.19f;
        float spawnStartTime = 1.5f;
        float minSpawnLane = 28;
        // Spawn points in both kerb lanes of every stretch, one every so many metres, free to use
        // once the player is this far away; or one way only, alternating from stretch to stretch.
        bool spawnBothWays = true;
        float spawnSpacing = 30;
        float clearOfPlayer = 40;
        // Cars farther than this behind the player's car (or beyond the second figure ahead of
        // it) go back to the pool to be spawned nearer; 0: never.
        float recycleDistance = 130;
        float recycleAheadDistance = 220;
        RoadNodePlan::Settings nodes;
        TrafficLightBuilder::Settings lights;
    };

    struct Parts {
        Ref<TrafficSpawner> spawnManager;
        Ref<NodeEditor> sceneManager;
        std::vector<Ref<RoadNodeChain>> roadSystems;
        std::vector<Ref<SceneObject>> nodes; // in the plan's order
        std::vector<Ref<TrafficSpawnPoint>> spawnPoints;
        std::vector<Ref<TrafficRemovalZone>> removalVolumes;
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
