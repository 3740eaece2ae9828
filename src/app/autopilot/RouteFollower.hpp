#pragma once

#include <vector>

#include "core/Vector3.hpp"

namespace kerbside {

// What the autopilot does with the controls this frame: the same axes a player's keys give.
struct DriveCommand {
    float vertical = 0;   // +1 full throttle, -1 full brake (reverse when stopped)
    float horizontal = 0; // +1 full right
    bool handbrake = false;
};

// Follows a polyline of waypoints on the ground: steers toward a point a little ahead on the route
// and holds a speed that suits the next bend and the distance left.
class RouteFollower {
  public:
    float cruiseKmh = 55;
    float cornerKmh = 22;
    float arriveKmh = 14;
    float maxSteerDegrees = 32;

    void SetRoute(std::vector<Vector3> waypoints);
    const std::vector<Vector3>& route() const { return m_route; }
    bool hasRoute() const { return m_route.size() >= 2; }
    // Distance along the route from the car's projection to the end.
    float remainingDistance() const { return m_remaining; }

    // One frame of driving. `speedCap` limits the target speed (traffic ahead, a red light).
    DriveCommand Update(Vector3 carPosition, Vector3 carForward, float speedKmh, float speedCapKmh = 1e9f);

    // The signed angle in degrees from the car's heading to a direction on the ground: positive to the right.
    static float SignedAngleOnGround(Vector3 forward, Vector3 direction);

  private:
    void AdvanceAlongRoute(Vector3 carPosition);
    Vector3 PointAhead(float distance) const;
    float BendAheadDegrees(float within) const;

    std::vector<Vector3> m_route;
    size_t m_segment = 0; // index of the segment the car is on
    float m_along = 0;    // metres along that segment
    float m_remaining = 0;
};

} // namespace kerbside
