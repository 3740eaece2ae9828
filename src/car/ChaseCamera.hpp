#pragma once

#include <string>

#include "car/CameraClearance.hpp"
#include "core/Component.hpp"
#include "core/Ref.hpp"

namespace kerbside {

// A chase camera that stays behind the car at a set height, following it along a straight line
// or swinging round on a sphere. It moves its own object every physics step, timed by the
// smoothed frame time. Buildings and walls in the way pull it in towards the target.
class ChaseCamera : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kFixedUpdate;
    enum class LerpType : int { Linear = 0, spherical = 1 };

    Ref<SceneObject> Target;
    float FollowSpeed = 50;
    float DistanceFromTarget = 4;
    float HeightFromTarget = 2;
    float RotationDamping = 1.5f;
    float HeightDamping = 1.5f;
    bool findbyname = false;
    std::string Gameobjname;
    LerpType _lerptype = LerpType::spherical;

    void FixedUpdate() override;

    // Keeps the camera in front of buildings and walls between the target and it.
    CameraClearance& clearance() { return m_clearance; }

  private:
    CameraClearance m_clearance;
};

} // namespace kerbside
