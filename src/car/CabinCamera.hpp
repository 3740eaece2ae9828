#pragma once

#include <string>

#include "core/Component.hpp"
#include "core/Ref.hpp"

namespace kerbside {

// A look-around camera inside the car: the horizontal look axis turns the view up to
// `mouseXclamp` degrees either way; the roll follows a value taken from the car's rotation.
// It sets its own object's rotation relative to its parent every frame.
class CabinCamera : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    Ref<SceneObject> Target;
    // Share of the frame time the roll takes to settle.
    float SmoothSpeed = 0.125f;
    float mouseXclamp = 60;
    bool findbyname = false;
    std::string Gameobjname;

    void Update() override;

    float yaw() const { return mouseX; }
    float roll() const { return mouseY; }

  private:
    float mouseX = 0;
    float mouseY = 0;
    float Xorientationvelocity = 0; // nothing reads it
    float Yorientationvelocity = 0;
    float vehiclerotation = 0;
};

} // namespace kerbside
