#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Quaternion.hpp"
#include "core/Transform.hpp"
#include "core/Vector3.hpp"
#include "physics/Collider.hpp"
#include "physics/CollisionOwner.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/WheelCollider.hpp"
#include "physics/WheelRaycaster.hpp"

#include <btBulletDynamicsCommon.h>

namespace kerbside {

class PhysicsWorld;

// The physics side of a body: a Bullet rigid body whose frame sits at the centre of mass, the
// compound of the colliders on its object and children, the triggers that ride along, and the
// raycast vehicle of its wheels. The body exists from the component's construction, so velocities
// can be read and set before it first enters the world.
struct Rigidbody::Impl {
    explicit Impl(Rigidbody& owner);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Colliders may attach to it (it is not being destroyed).
    bool Eligible() const { return !rigidbody.isDestroyPending(); }
    // It belongs in the world: eligible and shown.
    bool WantsWorld() const;
    Transform& transform() const { return rigidbody.transform(); }
    int Group() const;
    int Mask() const;

    // The Bullet frame (at the centre of mass) of the pose the transform stands at.
    btTransform FrameFromTransform() const;
    // A world pose (from transforms) expressed in the Bullet frame of the body.
    btTransform InBodyFrame(const btTransform& world) const;
    void WritePoseToTransform();
    // Sets the Bullet pose from the transform, keeping the velocities.
    void Teleport();

    // Builds the compound from the parts (in serial order) and the mass properties.
    void RebuildShape(btCollisionShape& noShape);
    void ApplyMassProperties();
    void ApplyConstraints();
    // Copies mass, gravity, sleeping and the kinematic flag to Bullet; returns true when the
    // kinematic flag changed (the body must then be put into the world again).
    bool ApplySettings(const btVector3& worldGravity);
    // Linear and angular drag of the coming step.
    void ApplyDrag(float stepSeconds);
    Collider::Impl* PartAt(int childIndex) const;
    bool HasVehicle() const { return vehicle != nullptr; }

    Rigidbody& rigidbody;
    PhysicsWorld* world = nullptr;
    std::uint32_t serial = 0;
    std::size_t registryIndex = 0;
    CollisionOwner owner;

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider::Impl*> parts;       // compound children, by serial
    std::vector<Collider::Impl*> triggers;    // triggers riding on the body
    std::vector<WheelCollider::Impl*> wheels; // by serial
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle; // declared after the raycaster it uses

    bool inWorld = false;
    bool hasLeftWorld = false; // comes back from rest when shown again
    bool shapeDirty = true;
    bool wheelsDirty = false;
    bool leavingAnnounced = false; // colliders were told it is being destroyed
    std::uint64_t writtenVersion = 0;
    // Velocities going into the last step: a collision tells how fast things met, not how fast
    // they move once the contact has stopped them.
    btVector3 linearBeforeStep{0, 0, 0};
    btVector3 angularBeforeStep{0, 0, 0};

    Vector3 appliedCenterOfMass;
    float appliedMass = -1;
    int appliedGravity = -1;
    int appliedKinematic = -1;
    int appliedNeverSleep = -1;
};

} // namespace kerbside
