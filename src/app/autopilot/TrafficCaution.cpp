/*
 * Computes how fast the car may go, in km/h, as the lower of two limits: one for the vehicle in
 * front and one for the next light. Both are measured from the front bumper and shrink in
 * proportion to the room left. State kept between calls counts a wait once, when it begins, and
 * lets a long standstill behind traffic come to an end.
 */
#include "app/autopilot/TrafficCaution.hpp"

#include <cmath>

#include "app/autopilot/AutopilotStats.hpp"
#include "core/Mathf.hpp"
#include "core/Time.hpp"
#include "core/Transform.hpp"
#include "scenes/TrafficQuery.hpp"
#include "traffic/TrafficLight.hpp"

namespace kerbside {

float TrafficCaution::SpeedCap(Engine& engine, const Transform& car, float speedKmh) {
    const double now = Time::timeAsDouble();
    // A filled list is kept until its first reference tests false; an empty one is looked up again
    // only after kLightsRefreshEvery seconds, so a scene without lights is not searched on each
    // call.
    if (m_lights.empty() ? now - m_lightsFoundAt > kLightsRefreshEvery : !m_lights.front()) {
        m_lights = TrafficQuery::Lights(engine);
        m_lightsFoundAt = now;
    }
    const Vector3 front = car.position() + car.forward() * kCarHalfLength;
    const float metresPerSecond = std::fmax(0.f, speedKmh / Mathf::KmhPerMetrePerSecond);
    return std::fmin(CapBehindTraffic(front, car.forward(), speedKmh, now),
                     CapBeforeLight(front, car.forward(), metresPerSecond));
}

float TrafficCaution::CapBehindTraffic(Vector3 front, Vector3 forward, float speedKmh, double now) {
    float cap = kNoCapKmh;
    bool held = false;
    if (now >= m_ignoreTrafficUntil) {
        const float lookAhead =
            kTrafficLookAheadMetres +
            std::fmax(0.f, speedKmh / Mathf::KmhPerMetrePerSecond) * kTrafficLookAheadSeconds;
        if (auto gap = TrafficQuery::VehicleAhead(front, forward, lookAhead)) {
            // A gap of 6 m gives (6 - 4) * 3.5 = 7 km/h; at 5 m the cap is 3.5 km/h, which counts
            // as held.
            cap = std::fmax(0.f, (*gap - kTrafficGapMetres) * kKmhPerMetreOfGap);
            held = cap < kHeldBelowKmh;
        }
    }
    if (held && !m_heldByTraffic)
        ++m_stats.trafficWaits;
    m_heldByTraffic = held;
    // Patience measures one unbroken standstill, so any movement or a freed road restarts it.
    if (!held || std::fabs(speedKmh) >= kWaitingKmh) {
        m_heldByTrafficSince = -1;
        return cap;
    }
    if (m_heldByTrafficSince < 0)
        m_heldByTrafficSince = now;
    // The low cap is still returned this time; the traffic is ignored from the next call on, for
    // kIgnoreTrafficFor seconds.
    if (now - m_heldByTrafficSince > kTrafficPatience) {
        m_ignoreTrafficUntil = now + kIgnoreTrafficFor;
        m_heldByTrafficSince = -1;
    }
    return cap;
}

float TrafficCaution::CapBeforeLight(Vector3 front, Vector3 forward, float metresPerSecond) {
    float cap = kNoCapKmh;
    bool held = false;
    if (auto light = TrafficQuery::NextLight(m_lights, front, forward, kLightLookAhead)) {
        // Braking distance is v² / 2a: at 10 m/s it is 100 / 8 = 12.5 m, so a yellow light is
        // stopped for only beyond 14.5 m.
        const float stopping = metresPerSecond * metresPerSecond / (2 * kComfortableBraking);
        // At yellow a car too close to stop goes on; at red it stops whatever it takes.
        const bool stopHere =
            light->light->red || (light->light->yellow() && light->distance > stopping + kYellowStopSpare);
        if (!light->inside && stopHere) {
            cap = std::fmax(0.f, (light->distance - kStopBeforeLightMetres) * kKmhPerMetreToLight);
            held = true;
        }
    }
    if (held && !m_heldAtLight)
        ++m_stats.lightWaits;
    m_heldAtLight = held;
    return cap;
}

} // namespace kerbside
