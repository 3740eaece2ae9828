#pragma once

#include "core/Vector3.hpp"

namespace kerbside {

class Transform;

// Keeps a chase camera out of the buildings and walls: a ray from a point over the car to where
// the camera wants to be finds the first piece of fixed scenery in the way (cars, triggers and the
// car itself are looked past), and the camera stands just in front of it, raised the more the
// closer it is pulled in, and kept as far from a wall beside it. It pulls in at once, so
// no frame shows the inside of a wall, and lets the camera back out slowly, so a lamp post passing
// behind does not make it jump; it never goes under the ground.
//
// The follower keeps its own unobstructed pose: FollowPosition is where it would be with nothing in
// the way, the camera's transform is where it stands.
class CameraClearance {
  public:
    // Metres kept between the camera and what it is pulled in front of.
    float margin = 0.45f;
    // The closest the camera comes to the point it casts from.
    float nearest = 0.8f;
    // Metres per second the camera moves back out once the way is clear.
    float easeOutSpeed = 3;
    // The least height over the ground under the camera.
    float aboveGround = 0.4f;
    // Metres the camera rises as it is pulled all the way in, so that against a wall it looks
    // down over the car at the street ahead rather than along its roof.
    float liftWhenPulledIn = 2.5f;

    // The follower's own pose: the last one it asked for, unless something else has moved the
    // camera since (a cut to a new place), then where the camera is.
    Vector3 FollowPosition(const Transform& camera) const;
    // Puts the camera as near `wanted` as the scenery between `pivot` and it allows.
    void Place(Transform& camera, Vector3 pivot, Vector3 wanted, float deltaTime);
    // Where the camera stands for a wanted place, this step (also updates the easing).
    Vector3 Resolve(Vector3 pivot, Vector3 wanted, float deltaTime);

  private:
    Vector3 KeepAboveGround(Vector3 position, float pivotHeight) const;
    Vector3 KeepOffWalls(Vector3 position, Vector3 direction) const;
    Vector3 Lift(Vector3 position, float metres) const;

    bool m_placed = false;
    Vector3 m_wanted;
    Vector3 m_standing;
    float m_distance = -1; // allowed metres from the pivot now; negative before the first step
};

} // namespace kerbside
