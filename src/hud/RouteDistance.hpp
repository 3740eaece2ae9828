#pragma once

#include "core/Vector3.hpp"

#include <vector>

namespace kerbside {

// How far the car still has to drive along a planned route (on the ground plane, metres).
class RouteDistance {
  public:
    // Within this straight distance the target is in sight, and the route's way round the block
    // (to come back along the right kerb) would only mislead: the straight distance is shown.
    static constexpr float kInSightMetres = 40;

    // From the car to the nearest point of the route, then along the route to its end and on to the
    // target; straight to the target when there is no route or the target is in sight.
    static float Remaining(const std::vector<Vector3>& route, Vector3 car, Vector3 target);

    // Where the car is along a route of two or more points: the segment (route[segment],
    // route[segment + 1]) nearest to it, how far along that segment, and how far off it.
    struct Nearest {
        size_t segment = 0;
        float fraction = 0;
        float gap = 0;
    };
    static Nearest NearestPoint(const std::vector<Vector3>& route, Vector3 car);
};

} // namespace kerbside
