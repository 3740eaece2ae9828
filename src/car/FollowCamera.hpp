#pragma once

#include <string>

#include "car/CameraClearance.hpp"
#include "core/Component.hpp"
#include "core/Ref.hpp"

namespace kerbside {

// What the chase views have in common: a target, given or found by name, that they stay a set
// distance behind and look at, easing round to a heading and up to a height over it, and the
// clearance that keeps them out of walls. Each view decides the heading, the height, how quickly
// it eases and how it closes in on the place it wants.
class FollowCamera : public Component {
  public:
    Ref<SceneObject> Target;
    float FollowSpeed = 50;
    float DistanceFromTarget;
    float RotationDamping;
    float HeightDamping;
    bool findbyname = false;
    std::string Gameobjname;

    // Keeps the camera in front of buildings and walls between the target and it.
    CameraClearance& clearance() { return m_clearance; }

  protected:
    // Both dampings start at `damping`.
    FollowCamera(float distanceFromTarget, float damping);

    // While there is no target and finding by name is on, the object of that name becomes it.
    void FindTarget();
    // One step after the target (there must be one): the camera eases round to stand behind it
    // looking along `heading` degrees, and up to `height` metres over it.
    void Follow(float heading, float height, float deltaTime);
    // Where the camera moves on its way from `from` to `wanted`, `share` of the way there.
    virtual Vector3 Approach(Vector3 from, Vector3 wanted, float share) const;

  private:
    CameraClearance m_clearance;
};

} // namespace kerbside
