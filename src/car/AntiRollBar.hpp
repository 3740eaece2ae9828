#pragma once

#include "core/Component.hpp"
#include "core/Ref.hpp"

namespace kerbside {

class Rigidbody;
class WheelCollider;

// An anti-roll bar between the two wheels of one axle: the more one spring is compressed than the
// other, the harder the bar pushes the lighter side down and the heavier side up.
class AntiRollBar : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kFixedUpdate;
    Ref<WheelCollider> m_mywheelleft;
    Ref<WheelCollider> m_mywheelright;
    // The body on the same object, found at start.
    Ref<Rigidbody> CarRigidBody;
    // Stiffness of the bar: newtons per whole suspension travel of difference.
    float AntiRollFactor = 0;

    void Start() override;
    void FixedUpdate() override;

    // How far a wheel's spring is extended, 0 (fully compressed) to 1 (fully extended, or in the
    // air); `grounded` tells which.
    static float Travel(const WheelCollider& wheel, bool& grounded);
};

} // namespace kerbside
