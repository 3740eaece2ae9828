/*
 * Finds the next corner to announce on a planned route and how early a held key must begin it.
 * Next places the car on the route with RouteDistance, then walks the inner points ahead,
 * comparing the headings just before and after each one. Heading differences go through
 * std::remainder, which brings them into -180 to 180, so a way in of 350 and a way out of 80 give
 * a bend of 90 to the right.
 */
#include "hud/RouteTurn.hpp"

#include "hud/RouteDistance.hpp"

#include <algorithm>
#include <cmath>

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
    Vector3 at = route[i];
    for (long j = static_cast<long>(i) + step; j >= 0 && j < static_cast<long>(route.size()); j += step) {
        const Vector3 next = route[static_cast<size_t>(j)];
        const float length = Flat(at, next);
        // The metres left stay above 0, so a repeated point, with length 0, is walked past and
        // never divided by.
        if (length >= metres)
            return at + (next - at) * (metres / length);
        metres -= length;
        at = next;
    }
    return at;
}

} // namespace

RouteTurn::Turn RouteTurn::Next(const std::vector<Vector3>& route, Vector3 car, float carHeadingDegrees,
                                Vector3 target) {
    if (route.size() < 3 || Flat(car, target) <= RouteDistance::kInSightMetres)
        return {};
    const RouteDistance::Nearest at = RouteDistance::NearestPoint(route, car);
    const size_t nearest = at.segment;
    if (std::fabs(std::remainder(Heading(route[nearest], route[nearest + 1]) - carHeadingDegrees, 360.f)) >
        90)
        return {};
    float metres = Flat(route[nearest], route[nearest + 1]) * (1 - at.fraction);
    for (size_t i = nearest + 1; i + 1 < route.size() && metres <= kAnnouncedWithinMetres; ++i) {
        const float wayIn = Heading(Along(route, i, kLookMetres, -1), route[i]);
        const float wayOut = Heading(route[i], Along(route, i, kLookMetres, +1));
        const float bend = std::remainder(wayOut - wayIn, 360.f);
        // With a way in of 0 and a way out of 90, a car heading 60 is nearer the way out (30
        // against 60), so the corner counts as taken.
        const bool taken = std::fabs(std::remainder(carHeadingDegrees - wayOut, 360.f)) <
                           std::fabs(std::remainder(carHeadingDegrees - wayIn, 360.f));
        if (std::fabs(bend) >= kTurnDegrees && !taken)
            return {true, bend > 0, metres};
        metres += Flat(route[i], route[i + 1]);
    }
    return {};
}

float RouteTurn::KeyLeadMetres(float speedKmh) {
    const float v = std::fabs(speedKmh) / 3.6f;
    // At 36 km/h v is 10, the arc 100 / 18 = 5.6 metres and the lead 8.6; below about 34 km/h the
    // 5 metre floor sets the arc.
    return std::max(kTightestArc, v * v / kCornerGrip) + v * kLockRampSeconds;
}

} // namespace kerbside
