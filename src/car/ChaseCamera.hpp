#pragma once

#include "car/FollowCamera.hpp"

namespace kerbside {

// A chase camera that stays behind the car at a set height, following it along a straight line
// or swinging round on a sphere. It moves its own object every physics step, timed by the
// smoothed frame time. Buildings and walls in the way pull it in towards the target.
class ChaseCamera : public FollowCamera {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kFixedUpdate;
    enum class LerpType : int { Linear = 0, spherical = 1 };

    float HeightFromTarget = 2;
    LerpType _lerptype = LerpType::spherical;

    ChaseCamera() : FollowCamera(4, 1.5f) {}

    void FixedUpdate() override;

  protected:
    Vector3 Approach(Vector3 from, Vector3 wanted, float share) const override;
};

} // namespace kerbside
