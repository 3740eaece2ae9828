#include "hud/RouteDistance.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kerbside {
namespace {

float Flat(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The point of segment a–b nearest to p on the ground plane, as a fraction along it.
float NearestFraction(Vector3 a, Vector3 b, Vector3 p) {
    float dx = b.x - a.x, dz = b.z - a.z;
    float lengthSquared = dx * dx + dz * dz;
    if (lengthSquared <= 0)
        return 0;
    return std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / lengthSquared, 0.f, 1.f);
}

} // namespace

float RouteDistance::Remaining(const std::vector<Vector3>& route, Vector3 car, Vector3 target) {
    if (route.empty() || Flat(car, target) <= kInSightMetres)
        return Flat(car, target);
    if (route.size() == 1)
        return Flat(car, route[0]) + Flat(route[0], target);
    // The route is replanned now and then, so the car is usually a little way along its first
    // segments.
    const Nearest at = NearestPoint(route, car);
    float metres = at.gap + Flat(route[at.segment], route[at.segment + 1]) * (1 - at.fraction);
    for (size_t i = at.segment + 1; i + 1 < route.size(); ++i)
        metres += Flat(route[i], route[i + 1]);
    return metres + Flat(route.back(), target);
}

RouteDistance::Nearest RouteDistance::NearestPoint(const std::vector<Vector3>& route, Vector3 car) {
    Nearest nearest;
    nearest.gap = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        const float f = NearestFraction(route[i], route[i + 1], car);
        const float gap = Flat(route[i] + (route[i + 1] - route[i]) * f, car);
        if (gap < nearest.gap)
            nearest = {i, f, gap};
    }
    return nearest;
}

} // namespace kerbside
