#pragma once

namespace kerbside {

// What the frame loop needs of a physics world: one fixed step, which also reports the trigger and
// collision events of that step to the components.
class PhysicsSystem {
public:
    virtual ~PhysicsSystem() = default;
    virtual void Step(float fixedDeltaTime) = 0;
};

} // namespace kerbside
