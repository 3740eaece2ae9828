/*
 * Finds the next bend on the route ahead of the car, with its side and its distance along the
 * route. Next() projects the car onto the nearest segment, gives up if the car faces away from it,
 * then walks the following points and compares the headings before and after each. Distances and
 * headings ignore height.
 */
#include "app/window/RouteTurn.hpp"

#include "app/window/RouteDistance.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kerbside {
namespace {

float Flat(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Compass heading of a way on the ground, degrees: 0 along +z, 90 along +x.
float Heading(Vector3 from, Vector3 to) {
    return std::atan2(to.x - from.x, to.z - from.z) * 180.f / 3.14159265f;
}

// The point lying `metres` from route[i] along the route, forwards (step +1) or backwards (-1).
Vector3 Along(const std::vector<Vector3>& route, size_t i, float metres, int step) {
    // Past either end of the route the answer is the end point itself, so it can lie nearer than
    // `metres`.
    Vector3 at = route[i];
    for (long j = static_cast<long>(i) + step; j >= 0 && j < static_cast<long>(route.size()); j += step) {
        const Vector3 next = route[static_cast<size_t>(j)];
        const float length = Flat(at, next);
        if (length >= metres)
            return at + (next - at) * (metres / length);
        metres -= length;
        at = next;
    }
    return at;
}

// Index of the segment (route[i], route[i+1]) nearest the car, and how far along it the car is.
size_t NearestSegment(const std::vector<Vector3>& route, Vector3 car, float& fraction) {
    size_t nearest = 0;
    float nearestGap = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        const Vector3 a = route[i], b = route[i + 1];
        const float dx = b.x - a.x, dz = b.z - a.z, lengthSquared = dx * dx + dz * dz;
        // Two equal neighbouring points make a segment of no length; fraction 0 avoids dividing by
        // zero.
        const float f = lengthSquared > 0
                            ? std::clamp(((car.x - a.x) * dx + (car.z - a.z) * dz) / lengthSquared, 0.f, 1.f)
                            : 0;
        const float gap = Flat(a + (b - a) * f, car);
        if (gap < nearestGap) {
            nearestGap = gap;
            nearest = i;
            fraction = f;
        }
    }
    return nearest;
}

} // namespace

RouteTurn::Turn RouteTurn::Next(const std::vector<Vector3>& route, Vector3 car, float carHeadingDegrees,
                                Vector3 target) {
    if (route.size() < 3 || Flat(car, target) <= RouteDistance::kInSightMetres)
        return {};
    float fraction = 0;
    const size_t nearest = NearestSegment(route, car, fraction);
    // The remainder wraps the difference into -180..180, so headings 350 and 10 are 20 degrees
    // apart, not 340.
    if (std::fabs(std::remainder(Heading(route[nearest], route[nearest + 1]) - carHeadingDegrees, 360.f)) >
        90)
        return {};
    float metres = Flat(route[nearest], route[nearest + 1]) * (1 - fraction);
    for (size_t i = nearest + 1; i + 1 < route.size() && metres <= kAnnouncedWithinMetres; ++i) {
        // Looking kLookMetres to each side adds up a corner drawn as several short, gentle
        // segments. From heading 170 to -170 the raw difference is -340, which wraps to +20:
        // clockwise, a right turn.
        float bend = Heading(route[i], Along(route, i, kLookMetres, +1)) -
                     Heading(Along(route, i, kLookMetres, -1), route[i]);
        bend = std::remainder(bend, 360.f);
        if (std::fabs(bend) >= kTurnDegrees)
            return {true, bend > 0, metres};
        metres += Flat(route[i], route[i + 1]);
    }
    return {};
}

} // namespace kerbside
