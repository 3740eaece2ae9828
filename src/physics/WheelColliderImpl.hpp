#pragma once

#include <cstdint>

#include "core/Quaternion.hpp"
#include "core/Ref.hpp"
#include "core/Vector3.hpp"
#include "physics/Collider.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/WheelCollider.hpp"
#include "physics/WheelRaycaster.hpp"
#include "physics/WheelSpin.hpp"

#include <btBulletDynamicsCommon.h>

namespace kerbside {

class PhysicsWorld;

// The physics side of a wheel: its place on the car's raycast vehicle and what it knew at the end
// of the last step (contact, suspension length, spin).
struct WheelCollider::Impl {
    explicit Impl(WheelCollider& owner);

    bool WantsToTakePart() const;
    // The free length of the spring: the suspension rests at the spring's target position.
    float RestLength() const;
    float Radius() const;

    // Where the wheel hangs on the body, in the body's Bullet frame, from the transforms.
    void ComputeMounting(const Rigidbody::Impl& carrier);
    // Copies the spring, tyre and mounting to the vehicle's wheel when any of them changed.
    void ApplySettings(btWheelInfo& info, float chassisMass);
    void ApplyInputs(btWheelInfo& info, float stepSeconds) const;
    void AfterStep(const btWheelInfo& info, const btRigidBody& chassis, const WheelRaycaster::Hit& hit,
                   float stepSeconds);
    void ForgetContact();

    // Steered (and optionally spun) rotation of the wheel for a given rotation of the body.
    Quaternion WheelRotation(Quaternion bodyRotation, bool withSpin) const;

    WheelCollider& wheel;
    PhysicsWorld* world = nullptr;
    std::uint32_t serial = 0;
    std::size_t registryIndex = 0;
    Rigidbody::Impl* body = nullptr; // the car it belongs to while it takes part
    int index = -1;                  // on the car's vehicle
    std::uint64_t seenVersion = 0;
    std::uint64_t seenBodiesEpoch = 0;
    bool mountingDirty = true;

    btVector3 connection{0, 0, 0}; // body frame
    btVector3 direction{0, -1, 0};
    btVector3 axle{-1, 0, 0};
    Quaternion rotationInBody;
    btScalar steeredFor = 0;         // the steering (radians) steeredRight was turned by
    btVector3 steeredRight{1, 0, 0}; // the wheel's right in the body frame, steered

    // What the vehicle's wheel was last given.
    struct Settings {
        float radius, suspensionDistance, targetPosition, spring, damper, grip, gripStiffness,
            forceAppPointDistance, chassisMass;
        bool operator==(const Settings&) const = default;
    };
    Settings applied{};
    bool settingsDirty = true;

    WheelSpin spin;
    bool grounded = false;
    float suspensionLength = 0;
    float suspensionForce = 0;
    Vector3 hitPoint, hitNormal, forwardDir, sidewaysDir;
    Ref<Collider> hitCollider;
};

} // namespace kerbside
