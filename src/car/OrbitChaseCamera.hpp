#pragma once

#include <string>

#include "car/CameraClearance.hpp"
#include "core/Component.hpp"
#include "core/Ref.hpp"

namespace kerbside {

// A chase camera the player can swing round the car and raise with the two look axes. It moves
// its own object every physics step. Buildings and walls in the way pull it in towards the target.
class OrbitChaseCamera : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kFixedUpdate;
    Ref<SceneObject> Target;
    float DistanceFromTarget = 7;
    float FollowSpeed = 50;
    float Sensitivity = 5;
    float RotationDamping = 2.5f;
    float HeightDamping = 2.5f;
    bool findbyname = false;
    std::string Gameobjname;
    // The most the camera can be raised above the target.
    float ClampValue = 2;

    void FixedUpdate() override;

    // The look state, for the HUD and tests.
    float heightFromTarget() const { return HeightFromTarget; }
    float yawOffset() const { return rottarget; }
    // Keeps the camera in front of buildings and walls between the target and it.
    CameraClearance& clearance() { return m_clearance; }

  private:
    void TakeLookInput(float deltaTime);
    void Follow(float deltaTime);

    float HeightFromTarget = 0;
    float rottarget = 0;
    // The top of mouseY's range: the camera never goes below the target's height.
    float lowerbound = 0;
    float mouseX = 0;
    float mouseY = 0;
    CameraClearance m_clearance;
};

} // namespace kerbside
