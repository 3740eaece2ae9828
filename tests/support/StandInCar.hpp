#pragma once

#include "core/Ref.hpp"
#include "core/SceneObject.hpp"
#include "core/Vector3.hpp"
#include "physics/Rigidbody.hpp"
#include "scenes/HubBuilder.hpp"

namespace kerbside {

class Engine;

// The least of a player's car that the hub needs: a root tagged "Player" with a rigid body that
// floats (no gravity, so a test can put it anywhere), a child collider tagged "P", and the roof
// sign, box and spoiler objects. Tests move it by hand.
struct StandInCar {
    Ref<SceneObject> root;
    Ref<Rigidbody> body;
    Ref<SceneObject> collider;

    static StandInCar Build(Engine& engine, Vector3 position, HubBuilder::CarParts& parts);
};

} // namespace kerbside
