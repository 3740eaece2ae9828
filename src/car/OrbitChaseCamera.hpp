#pragma once

#include "car/FollowCamera.hpp"

namespace kerbside {

// A chase camera the player can swing round the car and raise with the two look axes. It moves
// its own object every physics step. Buildings and walls in the way pull it in towards the target.
class OrbitChaseCamera : public FollowCamera {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kFixedUpdate;
    float Sensitivity = 5;
    // The most the camera can be raised above the target.
    float ClampValue = 2;

    OrbitChaseCamera() : FollowCamera(7, 2.5f) {}

    void FixedUpdate() override;

    // The look state, for the HUD and tests.
    float heightFromTarget() const { return HeightFromTarget; }
    float yawOffset() const { return rottarget; }

  private:
    void TakeLookInput(float deltaTime);

    float HeightFromTarget = 0;
    float rottarget = 0;
    // The top of mouseY's range: the camera never goes below the target's height.
    float lowerbound = 0;
    float mouseX = 0;
    float mouseY = 0;
};

} // namespace kerbside
