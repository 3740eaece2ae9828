#pragma once

#include "core/Ref.hpp"

namespace kerbside {

class Button;
class CameraSwitcher;
class Engine;
class SceneObject;

// The player's three views of the car and the switch between them.
struct CameraRig {
    Ref<SceneObject> target; // the point above the car the chase views look at
    Ref<SceneObject> chase;  // behind the car, swinging after it (first)
    Ref<SceneObject> orbit;  // behind the car, turned and raised with the look axes
    Ref<SceneObject> inside; // at the windscreen, looking round with the look axis
    Ref<CameraSwitcher> switcher;
    Ref<Button> button;
};

// Builds the views round the player's car, each a camera object with its follow behaviour, the
// switcher (key C, the gamepad's Y, the HUD button "Камера") and that button at the right edge.
class CameraRigBuilder {
  public:
    static CameraRig Build(Engine& engine, SceneObject& car);
};

} // namespace kerbside
