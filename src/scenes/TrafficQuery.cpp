/*
 * Tells a driver what lies ahead: the distance to the nearest traffic vehicle, found with rays,
 * and the next traffic light that applies, found from the lights' zones. Lights collects the
 * scene's lights once so that the caller can pass the list to NextLight repeatedly. An empty
 * result means that nothing relevant is in range.
 */
#include "scenes/TrafficQuery.hpp"

#include <cmath>

#include "core/Engine.hpp"
#include "core/Quaternion.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Physics.hpp"

namespace kerbside {
namespace {

// The rays fan out this far either side of straight ahead: wide enough to see a car in the lane
// ahead, narrow enough to pass the oncoming lane by.
constexpr float kFanDegrees = 4;
constexpr float kRayHeight = 0.8f;
// A zone counts as across the car's path within this much of its half width.
constexpr float kZoneSideMargin = 0.5f;
// Allows a heading up to about 45 degrees off the zone's, which rules out the lights of cross
// streets and oncoming traffic.
constexpr float kFacingCosine = 0.7f;

// Goes by the name of the topmost object, so traffic vehicles must stay under a root called "AI".
bool IsTrafficVehicle(const Collider& collider) {
    return collider.gameObject().transform().root()->gameObject().name == "AI";
}

BoxCollider* ZoneOf(TrafficLight& light) {
    return light.gameObject().FindComponentInChildren<BoxCollider>(
        [](const BoxCollider& box) { return box.isTrigger && box.gameObject().CompareTag("TrafficLight"); });
}

} // namespace

// Height is dropped from the direction so that slopes do not tilt the rays; a purely vertical
// direction gives no result.
std::optional<float> TrafficQuery::VehicleAhead(Vector3 front, Vector3 direction, float maxDistance) {
    Vector3 flat{direction.x, 0, direction.z};
    flat = flat.normalized();
    if (flat == Vector3::zero())
        return std::nullopt;
    std::optional<float> nearest;
    for (float degrees : {0.f, -kFanDegrees, kFanDegrees}) {
        const Vector3 ray = Quaternion::AngleAxis(degrees, Vector3::up()) * flat;
        RaycastHit hit;
        if (!Physics::Raycast(front + Vector3{0, kRayHeight, 0}, ray, hit, maxDistance))
            continue;
        // Each ray yields one hit, so a wall in front of a vehicle hides it from that ray.
        if (!hit.collider || !IsTrafficVehicle(*hit.collider))
            continue;
        if (!nearest || hit.distance < *nearest)
            nearest = hit.distance;
    }
    return nearest;
}

std::vector<Ref<TrafficLight>> TrafficQuery::Lights(Engine& engine) {
    std::vector<Ref<TrafficLight>> lights;
    for (TrafficLight* light : engine.FindComponents<TrafficLight>())
        lights.emplace_back(light);
    return lights;
}

std::optional<TrafficQuery::LightAhead> TrafficQuery::NextLight(const std::vector<Ref<TrafficLight>>& lights,
                                                                Vector3 front, Vector3 forward,
                                                                float maxDistance) {
    std::optional<LightAhead> nearest;
    for (const Ref<TrafficLight>& light : lights) {
        if (!light)
            continue;
        BoxCollider* zone = ZoneOf(*light);
        if (!zone)
            continue;
        const Transform& place = zone->transform();
        if (Vector3::Dot(place.forward(), forward) < kFacingCosine)
            continue;
        // The car's front as seen from the zone's centre: x is sideways, and z is negative while
        // the zone is still ahead.
        const Vector3 local = place.InverseTransformPoint(front) - zone->center;
        if (std::fabs(local.x) > zone->size->x / 2 + kZoneSideMargin)
            continue;
        const float nearEdge = -zone->size->z / 2;
        const bool inside = local.z >= nearEdge && local.z <= zone->size->z / 2;
        // With a zone 4 m deep the near edge is at -2: a front at z = -12 is 10 m away, z = 1 is
        // inside, and z = 3 gives -5, already passed.
        const float distance = nearEdge - local.z;
        if (!inside && (distance < 0 || distance > maxDistance))
            continue;
        // Being inside counts as distance zero; on a tie the light earlier in the list stays.
        if (nearest && (inside ? 0.f : distance) >= (nearest->inside ? 0.f : nearest->distance))
            continue;
        nearest = LightAhead{light, inside ? 0.f : distance, inside};
    }
    return nearest;
}

} // namespace kerbside
