#pragma once

#include "core/Color.hpp"
#include "core/Quaternion.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

class Camera;
class Engine;
class Transform;

// Where the world is seen (and heard) from this frame.
struct ViewPose {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1500;
    Color backgroundColor = {0.62f, 0.76f, 0.9f, 1};
};

// Picks the view: the active camera; without one a chase view behind the player's car (the object
// tagged "Player"); without a car an overview of the scene.
class ViewPoint {
  public:
    static ViewPose Choose(const Engine& engine, Vector3 overviewCentre, float overviewRadius);
    // The enabled, active camera with the highest depth (the first of equals), found without
    // allocating, as the renderer runs every frame.
    static const Camera* ActiveCamera(const Engine& engine);
    static ViewPose FromCamera(const Camera& camera);
    static ViewPose ChaseView(const Transform& player);
    static ViewPose Overview(Vector3 centre, float radius);
};

} // namespace kerbside
