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
    Vector3 normal;  // zero when the wheel touches nothing
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0;
    float forwardSlip = 0;
    float sidewaysSlip = 0;
    Collider* collider = nullptr;
};

// A physics wheel of the nearest Rigidbody up the parent chain: a suspension ray downward from the
// object, with motor and brake torque and a steer angle in degrees. Wheel rays ignore triggers.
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

    ~WheelCollider() override;

    bool isGrounded() const;
    // Fills the hit and returns true while the wheel touches the ground; otherwise the hit reads
    // as no contact (zero normal) and it returns false.
    bool GetGroundHit(WheelHit& hit) const;
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // Revolutions per minute of the wheel.
    float rpm() const;

    void Awake() override;
    void OnDestroy() override;

    struct Impl;
    Impl* impl() const { return m_impl; }

private:
    Impl* m_impl = nullptr;
};

} // namespace kerbside
