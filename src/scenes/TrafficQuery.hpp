#pragma once

#include <optional>
#include <vector>

#include "core/Ref.hpp"
#include "core/Vector3.hpp"
#include "traffic/TrafficLight.hpp"

namespace kerbside {

class Engine;
class Transform;

// What a driver of the player's car sees of the traffic: the nearest traffic vehicle ahead, and
// the next traffic light whose stop zone lies ahead in the car's direction. The autopilot asks.
class TrafficQuery {
  public:
    struct LightAhead {
        Ref<TrafficLight> light;
        float distance = 0;  // from the car's front to the near edge of the light's zone
        bool inside = false; // the front is already in the zone
    };

    // Distance from `front` to the first traffic vehicle's collider along a narrow fan of rays
    // about `direction` on the ground, within `maxDistance`.
    static std::optional<float> VehicleAhead(Vector3 front, Vector3 direction, float maxDistance);
    // Every traffic light of the scene.
    static std::vector<Ref<TrafficLight>> Lights(Engine& engine);
    // The nearest light among `lights` whose zone faces the way the car drives, lies across its
    // path and begins within `maxDistance` ahead of `front` (or already holds it).
    static std::optional<LightAhead> NextLight(const std::vector<Ref<TrafficLight>>& lights, Vector3 front,
                                               Vector3 forward, float maxDistance);
};

} // namespace kerbside
