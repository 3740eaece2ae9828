#pragma once

#include <array>

#include "core/Ref.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

class Engine;
class PlayerCar;
class Rigidbody;
class SceneObject;
class WheelCollider;

// What the scenes and the hub hold on to of the player's car.
struct PlayerCarParts {
    Ref<SceneObject> root; // "PlayerCar", tagged "Player"
    Ref<Rigidbody> rigidbody;
    Ref<PlayerCar> car;
    Ref<SceneObject> bodyCollider;            // tagged "P": the collider the city's triggers react to
    std::array<Ref<WheelCollider>, 4> wheels; // front left, front right, rear left, rear right
    // Hidden until the game shows them: the taxi roof sign, the box on the roof, the spoiler.
    Ref<SceneObject> roofSign;
    Ref<SceneObject> roofBox;
    Ref<SceneObject> spoiler;
    // The holder of the on-screen control widgets (empty when none were built).
    Ref<SceneObject> controls;
};

// Builds the player's low-poly yellow taxi: a 1200 kg body on four physics wheels (front
// steering, all-wheel drive), its meshes, the hidden roof sign, box and spoiler, and the
// on-screen controls. `position` is where the car stands on the road; the heading is the angle
// about y, 0 facing +z.
class PlayerCarBuilder {
  public:
    static constexpr float kMass = 1200;

    static PlayerCarParts Build(Engine& engine, Vector3 position, float headingDegrees,
                                bool withOnScreenControls = true);
};

} // namespace kerbside
