#pragma once

#include <set>
#include <vector>

#include "core/Ref.hpp"
#include "scenes/RoadNodePlan.hpp"
#include "traffic/JunctionController.hpp"
#include "traffic/TrafficLight.hpp"
#include "traffic/TrafficManager.hpp"

namespace kerbside {

class Engine;
class SceneObject;

// Traffic lights at the given junctions: for every approach a light on a pole at the kerb by the
// stop line, with its lamps and, over the approach's lanes just short of the stop line, its zone
// (a trigger volume tagged "TrafficLight"); the approaches along one street form one group
// (TrafficManager), and the junction's JunctionController gives the groups the turn in
// turn.
class TrafficLightBuilder {
  public:
    struct Settings {
        float zoneDepth = 4; // along the lanes
        // From the zone's far edge to the stop line: far enough back that a car leaving the
        // junction, still swinging out of its turn, does not brush the oncoming lanes' zone.
        float zoneStopGap = 5;
        // Left free at each side of the approach's lanes, for the same reason.
        float zoneSideMargin = 0.5f;
        float greenTime = 9;
        float yellowTime = 2.5f;
        float maxClearWait = 5;
        // All red once a round, while people cross the junction's streets.
        float walkTime = 8;
    };

    struct Junction {
        int junction = -1;
        Ref<JunctionController> controlPoint;
        std::vector<Ref<TrafficManager>> groups;
        std::vector<Ref<TrafficLight>> lights;
        std::vector<Ref<SceneObject>> zones;
    };

    static std::vector<Junction> Build(Engine& engine, const CityLayout& layout, const RoadNodePlan& plan,
                                       const std::set<int>& junctions, Settings settings);
};

} // namespace kerbside
