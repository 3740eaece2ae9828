#pragma once

#include <vector>

#include "core/Ref.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

class Engine;
class TrafficLight;
class Transform;
struct AutopilotStats;

// Driving among the city's traffic: the speed allowed behind a traffic car ahead and before a
// light that is not green. A car kept waiting long behind traffic that does not move goes on.
class TrafficCaution {
  public:
    // No limit from traffic or lights.
    static constexpr float kNoCapKmh = 1e9f;
    // From the car's centre to its front bumper.
    static constexpr float kCarHalfLength = 2.1f;
    // The gap kept to a traffic car ahead, and how gently the car closes it.
    static constexpr float kTrafficGapMetres = 4;
    static constexpr float kKmhPerMetreOfGap = 3.5f;
    // How far ahead to look for traffic: a fixed reach and the distance covered in this long.
    static constexpr float kTrafficLookAheadMetres = 8;
    static constexpr float kTrafficLookAheadSeconds = 1.6f;
    // A cap below this counts as being held by the car ahead.
    static constexpr float kHeldBelowKmh = 5;
    // Moving slower than this (km/h either way) counts as waiting.
    static constexpr float kWaitingKmh = 1;
    static constexpr double kTrafficPatience = 8;
    static constexpr double kIgnoreTrafficFor = 4;
    static constexpr float kLightLookAhead = 45;
    static constexpr float kComfortableBraking = 4; // m/s²
    // A yellow light is stopped for when the car can stop this far before it.
    static constexpr float kYellowStopSpare = 2;
    // The car stops this far before the light's line, slowing by kKmhPerMetreToLight as it nears.
    static constexpr float kStopBeforeLightMetres = 1;
    static constexpr float kKmhPerMetreToLight = 3;
    static constexpr double kLightsRefreshEvery = 5;

    explicit TrafficCaution(AutopilotStats& stats) : m_stats(stats) {}

    // The speed the traffic allows the car now, in km/h.
    float SpeedCap(Engine& engine, const Transform& car, float speedKmh);

  private:
    float CapBehindTraffic(Vector3 front, Vector3 forward, float speedKmh, double now);
    float CapBeforeLight(Vector3 front, Vector3 forward, float metresPerSecond);

    AutopilotStats& m_stats;
    std::vector<Ref<TrafficLight>> m_lights;
    double m_lightsFoundAt = -1e9;
    double m_heldByTrafficSince = -1;
    double m_ignoreTrafficUntil = -1;
    bool m_heldByTraffic = false;
    bool m_heldAtLight = false;
};

} // namespace kerbside
