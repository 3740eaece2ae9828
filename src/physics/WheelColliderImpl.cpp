/*
 * Translates a wheel's settings for Bullet's raycast vehicle and reads the outcome back.
 * ComputeMounting finds its place in the body frame and marks the settings dirty, after which
 * ApplySettings copies mounting, spring and tyre. ApplyInputs sets drive, brake and steering for a
 * step, and AfterStep collects the contact and advances the spin. The mounting must be computed
 * before the settings are applied, since they are built on it.
 */
#include "physics/WheelColliderImpl.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/SceneObject.hpp"
#include "physics/BulletConvert.hpp"
#include "physics/RigidbodyImpl.hpp"

namespace kerbside {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
constexpr float kShortestSpring = 0.01f;
// The suspension is a spring with no end stop of its own.
constexpr float kUnlimitedSuspensionForce = 1e9f;

// std::max and std::clamp can let a NaN through, so values are made finite before they are
// limited.
float Finite(float v) {
    return std::isfinite(v) ? v : 0.f;
}

} // namespace

WheelCollider::Impl::Impl(WheelCollider& owner) : wheel(owner) {}

bool WheelCollider::Impl::WantsToTakePart() const {
    return !wheel.isDestroyPending() && wheel.enabled && wheel.gameObject().activeInHierarchy();
}

float WheelCollider::Impl::RestLength() const {
    float target = std::clamp(Finite(wheel.suspensionSpring.targetPosition), 0.f, 1.f);
    // Distance 0.3 with target 0.5 gives 0.15. A target of 1 would leave no spring at all, so the
    // length is held at 0.01 or more.
    return std::max(Finite(wheel.suspensionDistance) * (1 - target), kShortestSpring);
}

float WheelCollider::Impl::Radius() const {
    // Torques are divided by the radius, so it must not reach zero.
    return std::max(Finite(wheel.radius), 0.01f);
}

void WheelCollider::Impl::ComputeMounting(const Rigidbody::Impl& carrier) {
    const Transform& t = wheel.transform();
    btTransform local = carrier.InBodyFrame(ToBullet(t.TransformPoint(wheel.center), t.rotation()));
    connection = local.getOrigin();
    direction = local.getBasis() * btVector3(0, -1, 0);
    // Bullet drives a wheel along (up x axle); with x to the right that makes the axle point left.
    axle = -(local.getBasis() * btVector3(1, 0, 0));
    // Relative to the body, so WheelRotation can put the wheel on whatever body rotation it is
    // given.
    rotationInBody = Quaternion::Inverse(carrier.transform().rotation()) * t.rotation();
    mountingDirty = false;
    // The new mounting reaches Bullet only through ApplySettings, which would return early if no
    // other setting had changed.
    settingsDirty = true;
    // Resets the cached steered direction along with the mounting. Otherwise a wheel held at the
    // same angle would keep the right of its old mounting.
    steeredFor = 0;
    steeredRight = -axle;
}

void WheelCollider::Impl::ApplySettings(btWheelInfo& info, float chassisMass) {
    Settings now{wheel.radius,
                 wheel.suspensionDistance,
                 wheel.suspensionSpring.targetPosition,
                 wheel.suspensionSpring.spring,
                 wheel.suspensionSpring.damper,
                 wheel.sidewaysFriction.extremumValue,
                 wheel.sidewaysFriction.stiffness,
                 wheel.forceAppPointDistance,
                 chassisMass};
    // The chassis mass is part of the comparison because spring and damper are divided by it
    // below.
    if (!settingsDirty && now == applied)
        return;
    applied = now;
    settingsDirty = false;
    float rest = RestLength();
    float r = Radius();
    float mass = std::max(chassisMass, 1e-3f);
    info.m_chassisConnectionPointCS = connection;
    info.m_wheelDirectionCS = direction;
    info.m_wheelAxleCS = axle;
    info.m_suspensionRestLength1 = rest;
    // Bullet wants centimetres here: a rest length of 0.15 becomes 15, enough travel to compress
    // the spring up to its connection.
    info.m_maxSuspensionTravelCm = rest * 100;
    info.m_wheelsRadius = r;
    // Bullet's spring and damper act per kilogram of chassis.
    info.m_suspensionStiffness = std::max(Finite(wheel.suspensionSpring.spring), 0.f) / mass;
    // On a 1000 kg chassis a spring of 35000 becomes 35 and a damper of 4500 becomes 4.5; Bullet
    // multiplies by the mass again when it works out the force.
    info.m_wheelsDampingCompression = std::max(Finite(wheel.suspensionSpring.damper), 0.f) / mass;
    info.m_wheelsDampingRelaxation = info.m_wheelsDampingCompression;
    info.m_maxSuspensionForce = kUnlimitedSuspensionForce;
    info.m_frictionSlip = std::max(
        Finite(wheel.sidewaysFriction.extremumValue) * Finite(wheel.sidewaysFriction.stiffness), 0.f);
    // Tyre forces act at forceAppPointDistance above the contact: the higher, the less they roll
    // the car.
    float height = connection.dot(direction) + rest + r;
    float app = Finite(wheel.forceAppPointDistance);
    // The height runs from the contact up to the level of the centre of mass. At 0.6, a distance
    // of 0 gives influence 1, 0.3 gives 0.5, and 0.6 or more gives 0. A contact that is not
    // clearly below the centre of mass keeps full influence, which also avoids dividing by zero.
    info.m_rollInfluence = height > 1e-3f ? std::clamp(1 - app / height, 0.f, 1.f) : 1.f;
}

void WheelCollider::Impl::ApplyInputs(btWheelInfo& info, float stepSeconds) const {
    float r = Radius();
    float motor = Finite(wheel.motorTorque);
    float brake = std::max(Finite(wheel.brakeTorque), 0.f);
    // Bullet ignores the brake of a wheel that has an engine force, so a brake always wins over
    // the motor: a braking car stops even with its throttle held.
    bool braking = brake > 0;
    info.m_engineForce = braking ? 0.f : motor / r;
    // Without motor torque the damping rate acts as a weak brake and slows a coasting car.
    float rolling = motor == 0 ? std::max(Finite(wheel.wheelDampingRate), 0.f) : 0.f;
    // Bullet takes the brake as an impulse per step, not a force. A torque of 350 at radius 0.35
    // is 1000 N, which over 0.02 s makes 20 N·s.
    info.m_brake = braking ? brake / r * stepSeconds : rolling / r * stepSeconds;
    info.m_steering = Finite(wheel.steerAngle) * kDegToRad;
}

void WheelCollider::Impl::AfterStep(const btWheelInfo& info, const btRigidBody& chassis,
                                    const WheelRaycaster::Hit& hit, float stepSeconds) {
    grounded = info.m_raycastInfo.m_isInContact;
    suspensionLength = info.m_raycastInfo.m_suspensionLength;
    float r = Radius();
    WheelSpin::Input in;
    in.grounded = grounded;
    in.radius = r;
    in.mass = wheel.mass;
    in.engineForce = info.m_engineForce;
    float brake = std::max(Finite(wheel.brakeTorque), 0.f);
    // Worked out again from the torque because the spin takes a force, while m_brake already has
    // the step multiplied in.
    in.brakeForce = brake / r;
    in.dampingTorque = std::max(Finite(wheel.wheelDampingRate), 0.f);
    in.grip = info.m_skidInfo;
    if (grounded) {
        // Bullet caps the force when it applies it but leaves the stored figure uncapped.
        suspensionForce = std::min(info.m_wheelsSuspensionForce, info.m_maxSuspensionForce);
        const btVector3& contact = info.m_raycastInfo.m_contactPointWS;
        btVector3 normal = info.m_raycastInfo.m_contactNormalWS;
        // On the body as the step left it: Bullet's axle points left, the steering turns it about
        // the suspension's up.
        if (info.m_steering != steeredFor) {
            // Turned again only when the steering changes. It stays in the body frame, so the
            // body's own rotation does not make it stale.
            steeredFor = info.m_steering;
            steeredRight = (-axle).rotate(-direction, steeredFor);
        }
        btVector3 right = chassis.getWorldTransform().getBasis() * steeredRight;
        // With right (1, 0, 0) and normal (0, 1, 0) this gives forward (0, 0, 1), and the next
        // line gives sideways (1, 0, 0). On a slope both lie in the ground plane. safeNormalize
        // avoids a division by zero when right and normal are parallel.
        btVector3 forward = right.cross(normal).safeNormalize();
        btVector3 sideways = normal.cross(forward);
        btVector3 v = chassis.getVelocityInLocalPoint(contact - chassis.getCenterOfMassPosition());
        // Slip depends on speed relative to the ground: a car standing on a platform that moves at
        // 5 m/s has a ground speed of 0.
        if (const btRigidBody* ground = btRigidBody::upcast(hit.object))
            v -= ground->getVelocityInLocalPoint(contact - ground->getCenterOfMassPosition());
        in.groundSpeed = v.dot(forward);
        in.lateralSpeed = v.dot(sideways);
        hitPoint = FromBullet(contact);
        hitNormal = FromBullet(normal);
        forwardDir = FromBullet(forward);
        sidewaysDir = FromBullet(sideways);
        if (hitCollider.get() != hit.collider)
            hitCollider = Ref<Collider>(hit.collider);
    } else {
        ForgetContact();
    }
    // Also runs without contact, so the spin of an airborne wheel is still updated.
    spin.Step(in, stepSeconds);
}

// Leaves suspensionLength alone, since GetWorldPose still places the wheel by it.
void WheelCollider::Impl::ForgetContact() {
    grounded = false;
    suspensionForce = 0;
    hitPoint = hitNormal = forwardDir = sidewaysDir = Vector3::zero();
    hitCollider.reset();
}

Quaternion WheelCollider::Impl::WheelRotation(Quaternion bodyRotation, bool withSpin) const {
    // Applied from the body outwards: the mounting, then steering about the wheel's own up, and
    // last the spin about the steered axle. Another order would make a steered wheel wobble as it
    // rolls.
    Quaternion steered =
        bodyRotation * rotationInBody * Quaternion::AngleAxis(Finite(wheel.steerAngle), Vector3::up());
    return withSpin ? steered * Quaternion::AngleAxis(spin.spinDegrees(), Vector3::right()) : steered;
}

} // namespace kerbside
