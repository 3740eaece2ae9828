#include "app/autopilot/KeyboardDriver.hpp"

#include <algorithm>
#include <cmath>

#include "app/autopilot/RouteFollower.hpp"
#include "core/Mathf.hpp"
#include "hud/RouteDistance.hpp"
#include "hud/RouteTurn.hpp"

namespace kerbside {
namespace {

// Steering: the route ahead lying this far off the nose calls for a tap of a key, this far for a
// key held down.
constexpr float kTapDegrees = 3;
constexpr float kHoldDegrees = 14;
// Far off the nose the player lifts off the throttle while turning.
constexpr float kTurningHardDegrees = 25;
constexpr float kCreepKmh = 8;
// Speed band: throttle below the wanted speed less this, brake above it plus kBrakeAboveKmh.
constexpr float kThrottleBelowKmh = 2;
constexpr float kBrakeAboveKmh = 4;
// How hard the player expects the brake to slow the car, m/s², with a margin.
constexpr float kExpectedBraking = 4;
constexpr float kBrakingMarginMetres = 8;
// Slowing for the target: the distance left that calls for the arriving speed.
constexpr float kArriveWithinMetres = 30;

float Flat(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

float HeadingOf(Vector3 forward) {
    return std::atan2(forward.x, forward.z) * Mathf::Rad2Deg;
}

// The point `metres` along the route from the car's nearest place on it.
Vector3 PointAhead(const std::vector<Vector3>& route, Vector3 car, float metres) {
    const RouteDistance::Nearest at = RouteDistance::NearestPoint(route, car);
    Vector3 from = route[at.segment] + (route[at.segment + 1] - route[at.segment]) * at.fraction;
    for (size_t i = at.segment + 1; i < route.size(); ++i) {
        float length = Flat(from, route[i]);
        if (length >= metres && length > 0)
            return from + (route[i] - from) * (metres / length);
        metres -= length;
        from = route[i];
    }
    return route.back();
}

// Metres it takes to slow from one speed to another at the expected braking.
float BrakingMetres(float fromKmh, float toKmh) {
    float v0 = fromKmh / Mathf::KmhPerMetrePerSecond, v1 = toKmh / Mathf::KmhPerMetrePerSecond;
    return v0 > v1 ? (v0 * v0 - v1 * v1) / (2 * kExpectedBraking) : 0.f;
}

// Far off the route a key is held; nearer, the player taps: one decision down, the next up, so
// the car's heading comes round a little at a time instead of swinging past the line.
int SteerFor(float angle, int heldSteer) {
    int way = angle > 0 ? 1 : -1;
    if (std::fabs(angle) >= kHoldDegrees)
        return way;
    if (heldSteer != 0 || std::fabs(angle) < kTapDegrees)
        return 0;
    return way;
}

} // namespace

KeyPresses KeyboardDriver::Decide(const View& view, int heldSteer) const {
    KeyPresses keys;
    if (view.backingOut) {
        keys.brake = true;
        keys.left = view.backOutSteer < 0;
        keys.right = view.backOutSteer > 0;
        return keys;
    }
    if (!view.hasTarget || view.route.size() < 2)
        return keys;
    const float speed = std::fabs(view.speedKmh);
    const float lookahead = Mathf::Clamp(4.f + speed * 0.18f, 5.f, 14.f);
    const float angle = RouteFollower::SignedAngleOnGround(
        view.forward, PointAhead(view.route, view.position, lookahead) - view.position);
    // The nose keeps turning as it turns now until the hands have acted: the player allows for it.
    const float expected =
        angle - view.turnDegreesPerSecond * static_cast<float>(kReactionSeconds + kDecideEverySeconds);
    const int steer = SteerFor(expected, heldSteer);
    keys.left = steer < 0;
    keys.right = steer > 0;

    // The speed the player wants: a town speed, the cue's corner speed once the turn is within
    // braking distance, the arriving speed near the target.
    float wanted = cruiseKmh;
    const RouteTurn::Turn turn =
        RouteTurn::Next(view.route, view.position, HeadingOf(view.forward), view.target);
    if (turn.ahead && turn.metres < BrakingMetres(speed, cornerKmh) + kBrakingMarginMetres)
        wanted = cornerKmh;
    const float left = RouteDistance::Remaining(view.route, view.position, view.target);
    if (left < kArriveWithinMetres)
        wanted = std::min(wanted, arriveKmh);
    if (std::fabs(angle) > kTurningHardDegrees)
        wanted = std::min(wanted, cornerKmh);
    // Facing well away from the route the player lifts off, unless the car is all but standing:
    // then only the throttle gets it round.
    keys.throttle = view.speedKmh < wanted - kThrottleBelowKmh &&
                    (std::fabs(angle) <= kTurningHardDegrees * 2 || speed < kCreepKmh);
    // The brake backs a standing car up: only while still rolling forward.
    keys.brake = view.speedKmh > wanted + kBrakeAboveKmh;
    return keys;
}

KeyPresses KeyboardDriver::Update(double now, const View& view) {
    if (m_nextDecision < 0)
        m_nextDecision = now;
    if (now >= m_nextDecision) {
        m_seen = view;
        const float heading = HeadingOf(view.forward);
        if (m_lastLookAt >= 0 && now > m_lastLookAt)
            m_seen.turnDegreesPerSecond =
                Mathf::DeltaAngle(m_lastHeading, heading) / static_cast<float>(now - m_lastLookAt);
        m_lastHeading = heading;
        m_lastLookAt = now;
        KeyPresses keys = Decide(m_seen, m_decidedSteer);
        m_decidedSteer = keys.right ? 1 : keys.left ? -1 : 0;
        m_pending.push_back({now + kReactionSeconds, keys});
        while (m_nextDecision <= now)
            m_nextDecision += kDecideEverySeconds;
    }
    while (!m_pending.empty() && m_pending.front().at <= now + 1e-9) {
        m_held = m_pending.front().keys;
        m_pending.erase(m_pending.begin());
    }
    return m_held;
}

void KeyboardDriver::Reset() {
    m_pending.clear();
    m_held = {};
    m_nextDecision = -1;
    m_decidedSteer = 0;
    m_lastLookAt = -1;
}

} // namespace kerbside
