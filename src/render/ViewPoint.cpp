/*
 * Works out a ViewPose from the scene as it stands. Choose tries the camera, then the player, then
 * a fixed shot of the given bounds, and each step runs only when the one before found nothing. No
 * state is kept between calls.
 */
#include "render/ViewPoint.hpp"

#include "core/Camera.hpp"
#include "core/Engine.hpp"

#include <algorithm>

namespace kerbside {
namespace {

constexpr float kChaseDistance = 7.5f;
constexpr float kChaseHeight = 3.f;
constexpr float kChaseLookHeight = 1.2f;

} // namespace

const Camera* ViewPoint::ActiveCamera(const Engine& engine) {
    const Camera* best = nullptr;
    for (const auto& object : engine.objects()) {
        if (object->isDestroyPending() || !object->activeInHierarchy())
            continue;
        for (const auto& component : object->components()) {
            auto* camera = dynamic_cast<const Camera*>(component.get());
            if (!camera || !camera->enabled || camera->isDestroyPending())
                continue;
            if (!best || camera->depth > best->depth)
                best = camera;
        }
    }
    return best;
}

ViewPose ViewPoint::FromCamera(const Camera& camera) {
    ViewPose pose;
    pose.position = camera.transform().position();
    pose.rotation = camera.transform().rotation();
    pose.fieldOfView = camera.fieldOfView;
    pose.nearClipPlane = camera.nearClipPlane;
    // A far plane at or before the near one would leave the projection without depth to divide by.
    pose.farClipPlane = std::max(camera.farClipPlane, camera.nearClipPlane + 1.f);
    pose.backgroundColor = camera.backgroundColor;
    return pose;
}

ViewPose ViewPoint::ChaseView(const Transform& player) {
    Vector3 forward = player.forward();
    // Keeps the chase level on slopes. A car pointing straight up or down leaves no direction, and
    // world forward stands in.
    forward.y = 0;
    forward = forward.normalized();
    if (forward.sqrMagnitude() == 0)
        forward = Vector3::forward();
    Vector3 target = player.position() + Vector3::up() * kChaseLookHeight;
    ViewPose pose;
    pose.position = player.position() - forward * kChaseDistance + Vector3::up() * kChaseHeight;
    // Looks from 3 m up to 1.2 m up over 7.5 m, about 13 degrees down.
    pose.rotation = Quaternion::LookRotation(target - pose.position);
    return pose;
}

ViewPose ViewPoint::Overview(Vector3 centre, float radius) {
    // An empty scene has radius 0, which would put the eye on its target; 20 gives 18 m up and 22
    // m back.
    radius = std::max(radius, 20.f);
    ViewPose pose;
    pose.position = centre + Vector3{0, radius * 0.9f, -radius * 1.1f};
    pose.rotation = Quaternion::LookRotation(centre - pose.position);
    pose.farClipPlane = std::max(1500.f, radius * 4);
    return pose;
}

ViewPose ViewPoint::Choose(const Engine& engine, Vector3 overviewCentre, float overviewRadius) {
    if (const Camera* camera = ActiveCamera(engine))
        return FromCamera(*camera);
    if (SceneObject* player = engine.FindWithTag("Player"))
        return ChaseView(player->transform());
    return Overview(overviewCentre, overviewRadius);
}

} // namespace kerbside
