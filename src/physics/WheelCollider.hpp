#pragma once

#include "core/Component.hpp"
#include "core/Quaternion.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

class Collider;

struct JointSpring {
    float spring = 35000;
    float damper = 4500;
    float targetPosition = 0.5f;
};

// Grip as a function of slip, rising to an extremum and falling to an asymptote.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1;
};

struct WheelHit {
    Vector3 point;
    Vector3 normal;     // zero when the wheel touches nothing
    Vector3 forwardDir; // the steered wheel's forward and right, laid on the ground
    Vector3 sidewaysDir;
    float force = 0; // of the suspension, N
    // (wheel surface speed - ground speed) / the ground speed (at least 1 m/s): 0 rolling,
    // positive spinning, -1 locked.
    float forwardSlip = 0;
    // Ground speed across the wheel / the ground speed (at least 1 m/s).
    float sidewaysSlip = 0;
    Collider* collider = nullptr;
};

// A physics wheel of the nearest Rigidbody up the parent chain: a suspension ray downward from the
// object, with motor and brake torque and a steer angle in degrees. Wheel rays ignore triggers and
// the car itself, and see only layers the car's layer collides with.
//
// The wheel hangs at `center` of its object; its suspension runs down the object's -y. The spring
// pushes from the target position on (suspensionDistance × (1 - targetPosition) below the
// centre, where an airborne wheel rests) up to the centre, with `spring` N/m and `damper` N·s/m.
// The motor pushes with motorTorque / radius along the wheel's forward; a positive steer angle
// turns the wheel toward its right (+x when facing +z). A brake torque above zero wins over the
// motor: the wheel brakes with brakeTorque / radius and pushes nothing, so a car stops with its
// throttle held. Grip is sidewaysFriction's extremumValue × stiffness (a friction coefficient;
// forwards the tyre holds twice that). forceAppPointDistance raises the point where the tyre's
// side force acts (the higher, up to the centre of mass, the less it rolls the car).
class WheelCollider : public Component {
  public:
    float radius = 0.35f;
    float suspensionDistance = 0.3f;
    float mass = 20;
    float wheelDampingRate = 0.25f;
    float forceAppPointDistance = 0;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction = {0.2f, 1, 0.5f, 0.75f, 1};
    Vector3 center;

    float motorTorque = 0;
    float brakeTorque = 0;
    float steerAngle = 0;

    WheelCollider();
    ~WheelCollider() override;

    bool isGrounded() const;
    // Fills the hit and returns true while the wheel touches the ground; otherwise the hit reads
    // as no contact (zero normal) and it returns false.
    bool GetGroundHit(WheelHit& hit) const;
    // Where to draw the wheel: along the suspension as the last step left it, steered and spun.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // Revolutions per minute of the wheel, positive rolling forward.
    float rpm() const;

    void Awake() override;
    void OnDestroy() override;

    struct Impl;
    Impl* impl() const { return m_impl; }

  private:
    Impl* m_impl = nullptr;
};

} // namespace kerbside
