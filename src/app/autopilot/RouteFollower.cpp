/*
 * Turns a polyline and the car's state into pedal, steering and handbrake values. Each update
 * first projects the car onto the route, and the aim point, the bend check and the remaining
 * distance all build on that segment and offset. Distances and angles ignore height. SetRoute
 * restarts the progress, and a route of fewer than two points counts as none.
 */
#include "app/autopilot/RouteFollower.hpp"

#include <algorithm>
#include <cmath>

#include "core/Mathf.hpp"

namespace kerbside {
namespace {

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

} // namespace

void RouteFollower::SetRoute(std::vector<Vector3> waypoints) {
    m_route = std::move(waypoints);
    // Progress restarts at the first waypoint and the search looks only a few segments ahead, so a
    // new route should begin near the car.
    m_segment = 0;
    m_along = 0;
    m_remaining = 0;
    for (size_t i = 1; i < m_route.size(); ++i)
        m_remaining += Vector3::Distance(Flat(m_route[i - 1]), Flat(m_route[i]));
}

float RouteFollower::SignedAngleOnGround(Vector3 forward, Vector3 direction) {
    Vector3 f = Flat(forward).normalized();
    Vector3 d = Flat(direction).normalized();
    // Forward turned a quarter to the right: facing +z (0, 0, 1) gives +x (1, 0, 0), so a
    // direction along +x comes out as +90 degrees.
    Vector3 right{f.z, 0, -f.x};
    return std::atan2(Vector3::Dot(d, right), Vector3::Dot(d, f)) * Mathf::Rad2Deg;
}

// Needs at least two waypoints, which Update checks first: the size minus one and the segment's
// end point below rely on it.
void RouteFollower::AdvanceAlongRoute(Vector3 carPosition) {
    Vector3 p = Flat(carPosition);
    // Look at this segment and a few ahead for the nearest projection; never go backwards.
    float best = 1e30f;
    size_t bestSegment = m_segment;
    float bestAlong = m_along;
    // Covers at most four segments, the current one included, so a later stretch of the route
    // passing close by cannot capture the car.
    size_t last = std::min(m_route.size() - 1, m_segment + 4);
    for (size_t s = m_segment; s < last; ++s) {
        Vector3 a = Flat(m_route[s]), b = Flat(m_route[s + 1]);
        Vector3 ab = b - a;
        float len = ab.magnitude();
        float t = len > 0 ? Mathf::Clamp(Vector3::Dot(p - a, ab) / (len * len), 0.f, 1.f) : 0.f;
        float d = Vector3::Distance(p, a + ab * t);
        // The centimetre of margin keeps the earlier segment on a tie, as at a waypoint two
        // segments share.
        if (d < best - 0.01f) {
            best = d;
            bestSegment = s;
            bestAlong = t * len;
        }
    }
    m_segment = bestSegment;
    m_along = bestAlong;
    float remaining = Vector3::Distance(Flat(m_route[m_segment]), Flat(m_route[m_segment + 1])) - m_along;
    for (size_t i = m_segment + 2; i < m_route.size(); ++i)
        remaining += Vector3::Distance(Flat(m_route[i - 1]), Flat(m_route[i]));
    m_remaining = std::max(0.f, remaining);
}

Vector3 RouteFollower::PointAhead(float distance) const {
    // Measured from the start of the segment: 12 m along a 20 m segment, a distance of 11 gives
    // 23, so the point lies 3 m into the next one.
    float left = distance + m_along;
    for (size_t s = m_segment; s + 1 < m_route.size(); ++s) {
        Vector3 a = m_route[s], b = m_route[s + 1];
        float len = Vector3::Distance(Flat(a), Flat(b));
        if (left <= len && len > 0)
            return Vector3::Lerp(a, b, left / len);
        left -= len;
    }
    return m_route.back();
}

float RouteFollower::BendAheadDegrees(float within) const {
    // The sharpest change of direction at the waypoints within the given distance.
    float worst = 0, travelled = -m_along;
    for (size_t s = m_segment; s + 2 < m_route.size(); ++s) {
        // Starting from minus the metres already driven makes this the distance from the car to
        // the waypoint: 12 m into a 20 m segment gives 8.
        travelled += Vector3::Distance(Flat(m_route[s]), Flat(m_route[s + 1]));
        if (travelled > within)
            break;
        float bend =
            std::fabs(SignedAngleOnGround(m_route[s + 1] - m_route[s], m_route[s + 2] - m_route[s + 1]));
        worst = std::max(worst, bend);
    }
    return worst;
}

DriveCommand RouteFollower::Update(Vector3 carPosition, Vector3 carForward, float speedKmh,
                                   float speedCapKmh) {
    DriveCommand command;
    if (!hasRoute()) {
        // Brakes only while rolling forward, because a full brake on a stopped car would reverse
        // it.
        command.vertical = speedKmh > 1 ? -1.f : 0.f;
        return command;
    }
    AdvanceAlongRoute(carPosition);

    float speed = std::fabs(speedKmh);
    float lookahead = Mathf::Clamp(4.f + speed * 0.18f, 5.f, 16.f);
    Vector3 target = PointAhead(lookahead);
    float angle = SignedAngleOnGround(carForward, target - carPosition);
    command.horizontal = Mathf::Clamp(angle / maxSteerDegrees, -1.f, 1.f);

    // Target speed: cruise, slower before bends and when the end is near, slow while turning hard.
    float targetKmh = cruiseKmh;
    float bend = BendAheadDegrees(std::max(25.f, speed * 0.9f));
    // With the default speeds a 50 degree bend lands halfway between 55 and 22, at 38.5 km/h.
    if (bend > 25)
        targetKmh = std::min(targetKmh, Mathf::Lerp(cruiseKmh, cornerKmh, (bend - 25) / 50));
    if (std::fabs(angle) > 30)
        targetKmh = std::min(targetKmh, cornerKmh);
    // With 10 m left the default limit is 14 + 12 = 26 km/h. It never falls below the arriving
    // speed, so only the speed cap can ask for a full stop.
    targetKmh = std::min(targetKmh, arriveKmh + m_remaining * 1.2f);
    targetKmh = std::min(targetKmh, speedCapKmh);

    // Up to 4 km/h too fast the car coasts, which keeps the pedal from flicking between throttle
    // and brake. 5 km/h too slow gives half throttle.
    float error = targetKmh - speedKmh;
    if (error > 0)
        command.vertical = Mathf::Clamp(error / 10.f, 0.f, 1.f);
    else if (error < -4)
        command.vertical = Mathf::Clamp(error / 12.f, -1.f, 0.f);
    // Stopping for something ahead: keep the brake on at a standstill rather than reversing.
    if (targetKmh < 0.5f && speed < 2)
        command.vertical = 0;
    command.handbrake = targetKmh < 0.5f && speed < 2;
    return command;
}

} // namespace kerbside
