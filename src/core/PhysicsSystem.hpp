#pragma once

namespace kerbside {

class SceneObject;

// What the frame loop needs of a physics world: one fixed step, which also reports the trigger and
// collision events of that step to the components.
class PhysicsSystem {
  public:
    virtual ~PhysicsSystem() = default;
    virtual void Step(float fixedDeltaTime) = 0;
    // The object's transform moved (or was re-parented) for the first time since the world last
    // acknowledged it (Transform::AcknowledgeMove): what hangs below it may need placing again.
    virtual void TransformMoved(SceneObject& object) {}
};

} // namespace kerbside
