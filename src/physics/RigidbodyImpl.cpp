/*
 * Keeps a Bullet rigid body in step with a component and its transform. RebuildShape gathers the
 * attached colliders into one compound around the centre of mass, then refreshes mass properties
 * and pose. ApplySettings and ApplyDrag hand changed settings and drag to Bullet, and
 * WritePoseToTransform carries the simulated pose back. The conversions between transform and body
 * pose share appliedCenterOfMass, so it has to be up to date before they run. The other applied
 * values remember what Bullet was last given, so that only differences are passed on.
 */
#include "physics/RigidbodyImpl.hpp"

#include <algorithm>
#include <cmath>

#include "core/SceneObject.hpp"
#include "physics/BulletConvert.hpp"
#include "physics/ColliderImpl.hpp"
#include "physics/CollisionGroup.hpp"
#include "physics/WheelColliderImpl.hpp"

namespace kerbside {
namespace {

// Bullet reads a mass of zero as an immovable body, so the mass of a dynamic one is kept at or
// above this.
constexpr float kLightestBody = 1e-4f;
constexpr int kTreeForMoreThan = 4; // compounds with few children are faster without a child tree

// Drag takes away drag × step of the velocity each step, all of it from drag × step >= 1.
float KeptByDrag(float drag, float stepSeconds) {
    // A NaN, infinite or negative drag counts as none, so it cannot spoil the velocities.
    if (!std::isfinite(drag) || drag <= 0)
        return 1;
    // Drag 2 with a step of 0.02 s keeps 0.96. Drag 60 would give -0.2 and send the body
    // backwards, so it is clamped to 0 and the body stops.
    return std::clamp(1 - drag * stepSeconds, 0.f, 1.f);
}

} // namespace

Rigidbody::Impl::Impl(Rigidbody& owner) : rigidbody(owner) {
    this->owner.body = this;
    this->owner.isCompound = true;
    compound = std::make_unique<btCompoundShape>(false);
    // Mass 1 and the empty compound only get the body built; RebuildShape and ApplyMassProperties
    // replace them. Without a motion state the pose is read from and written to the body itself.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get());
    body = std::make_unique<btRigidBody>(info);
    // Ray callbacks get from the collision object back to this body through the pointer. It points
    // at a member, so its address stays valid as long as the Impl lives.
    body->setUserPointer(&this->owner);
}

// Members go in reverse order of declaration: the vehicle before its raycaster, and the body
// before the compound it points to.
Rigidbody::Impl::~Impl() = default;

bool Rigidbody::Impl::WantsWorld() const {
    return Eligible() && rigidbody.gameObject().activeInHierarchy();
}

// A body without colliders gets group and mask 0, which match nothing in Bullet's usual filter
// test.
int Rigidbody::Impl::Group() const {
    return parts.empty() ? 0 : CollisionGroup::kBody;
}

int Rigidbody::Impl::Mask() const {
    return parts.empty() ? 0 : CollisionGroup::kBodyMask;
}

// The centre of mass is a local offset, turned with the object but not scaled. An unrotated
// transform at (10, 0, 0) with the offset (0, -0.5, 0) gives a frame at (10, -0.5, 0).
btTransform Rigidbody::Impl::FrameFromTransform() const {
    const Transform& t = transform();
    Quaternion r = t.rotation();
    return ToBullet(t.position() + r * appliedCenterOfMass, r);
}

btTransform Rigidbody::Impl::InBodyFrame(const btTransform& world) const {
    return FrameFromTransform().inverse() * world;
}

void Rigidbody::Impl::WritePoseToTransform() {
    const btTransform& x = body->getWorldTransform();
    Quaternion r = FromBullet(x.getRotation());
    Transform& t = transform();
    // Takes off the offset that FrameFromTransform adds, using the new rotation: (10, -0.5, 0)
    // goes back to (10, 0, 0).
    t.SetPosition(FromBullet(x.getOrigin()) - r * appliedCenterOfMass);
    t.SetRotation(r);
    // Read after both setters, so the version covers the changes made here and they are not
    // mistaken for a move by someone else.
    writtenVersion = t.version();
}

void Rigidbody::Impl::Teleport() {
    body->setCenterOfMassTransform(FrameFromTransform());
    // A sleeping body is not simulated and would hang in the air at its new place.
    body->activate(true);
    writtenVersion = transform().version();
}

void Rigidbody::Impl::RebuildShape(btCollisionShape& noShape) {
    // Comes first because InBodyFrame and Teleport below both measure from this value.
    appliedCenterOfMass = rigidbody.centerOfMass();
    auto fresh = std::make_unique<btCompoundShape>(static_cast<int>(parts.size()) > kTreeForMoreThan);
    for (size_t i = 0; i < parts.size(); ++i) {
        Collider::Impl& part = *parts[i];
        part.poseInBody = InBodyFrame(part.WorldPoseFromTransform());
        // The child index equals the position in parts, which lets PartAt turn a child index
        // reported by Bullet back into a collider.
        part.childIndex = static_cast<int>(i);
        fresh->addChildShape(part.poseInBody, part.shape.get());
    }
    // Triggers get a pose relative to the body but stay out of the compound, so they add neither
    // contacts nor inertia.
    for (Collider::Impl* trigger : triggers)
        trigger->poseInBody = InBodyFrame(trigger->WorldPoseFromTransform());
    // The body must point at the new shape before the next line frees the old compound. A body
    // without parts uses noShape, which therefore has to outlive that use.
    body->setCollisionShape(parts.empty() ? &noShape : fresh.get());
    compound = std::move(fresh);
    // Bullet has one friction per body: the first collider's.
    if (!parts.empty()) {
        body->setFriction(parts.front()->collider.friction);
        body->setRestitution(parts.front()->collider.bounciness);
    }
    // Needs the new shape in place, because the inertia is calculated from it. Teleport follows
    // because a changed centre of mass moves the Bullet frame even when the object stands still.
    ApplyMassProperties();
    Teleport();
    // Wheel mountings are stored in the body frame, which may just have shifted.
    for (WheelCollider::Impl* w : wheels)
        w->mountingDirty = true;
    shapeDirty = false;
}

void Rigidbody::Impl::ApplyMassProperties() {
    bool kinematic = rigidbody.isKinematic;
    // Zero and negative masses are raised to the lightest body; NaN and infinity become 1.
    float mass = std::isfinite(rigidbody.mass) ? std::max(rigidbody.mass, kLightestBody) : 1.f;
    btVector3 inertia(0, 0, 0);
    if (!kinematic)
        body->getCollisionShape()->calculateLocalInertia(mass, inertia);
    body->setMassProps(kinematic ? 0.f : mass, inertia);
    // setMassProps marks a body of zero mass as static, so the flags are read after it and both
    // bits cleared. A kinematic body then carries the kinematic flag alone.
    int flags = body->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    // The world inertia tensor is derived from the local inertia just set and would otherwise
    // still hold the old one.
    body->updateInertiaTensor();
    if (kinematic)
        body->forceActivationState(DISABLE_DEACTIVATION);
    // Stores the mass as the component gives it, not the clamped one. A mass of 0 then compares
    // equal in ApplySettings and is not applied again on each call.
    appliedMass = rigidbody.mass;
    appliedKinematic = kinematic;
}

void Rigidbody::Impl::ApplyConstraints() {
    RigidbodyConstraints c = rigidbody.constraints();
    // Bullet multiplies forces and impulses by these factors, so 0 blocks an axis and 1 leaves it
    // free.
    auto free = [c](RigidbodyConstraints flag) { return HasFlag(c, flag) ? 0.f : 1.f; };
    btVector3 linear(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                     free(RigidbodyConstraints::FreezePositionZ));
    btVector3 angular(free(RigidbodyConstraints::FreezeRotationX),
                      free(RigidbodyConstraints::FreezeRotationY),
                      free(RigidbodyConstraints::FreezeRotationZ));
    body->setLinearFactor(linear);
    body->setAngularFactor(angular);
    // A frozen axis holds still: its velocity goes, not just the forces along it.
    body->setLinearVelocity(body->getLinearVelocity() * linear);
    body->setAngularVelocity(body->getAngularVelocity() * angular);
    if (HasFlag(c, RigidbodyConstraints::FreezeAll))
        body->clearForces();
    // A sleeping body would not respond to an axis that has just been released.
    body->activate(true);
}

bool Rigidbody::Impl::ApplySettings(const btVector3& worldGravity) {
    bool kinematicChanged = appliedKinematic != static_cast<int>(rigidbody.isKinematic);
    if (kinematicChanged || rigidbody.mass != appliedMass)
        ApplyMassProperties();
    // The applied flags start at -1, which equals neither false nor true, so the first call passes
    // the setting on whatever it is.
    if (static_cast<int>(rigidbody.useGravity) != appliedGravity) {
        // Without this flag Bullet gives the body the world's gravity again when it is added to
        // the world, undoing the zero set below.
        int flags = body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
        body->setFlags(rigidbody.useGravity ? flags : flags | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(rigidbody.useGravity ? worldGravity : btVector3(0, 0, 0));
        appliedGravity = rigidbody.useGravity;
    }
    // A change of the kinematic flag counts too: a body that turns dynamic still has the sleep ban
    // ApplyMassProperties gave it.
    if (static_cast<int>(rigidbody.neverSleep) != appliedNeverSleep || kinematicChanged) {
        if (rigidbody.neverSleep || rigidbody.isKinematic) {
            body->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            // The state has to be forced, since setActivationState does not leave
            // DISABLE_DEACTIVATION. Clearing the timer gives the body a full idle period before it
            // may sleep.
            body->forceActivationState(ACTIVE_TAG);
            body->setDeactivationTime(0);
        }
        appliedNeverSleep = rigidbody.neverSleep;
    }
    return kinematicChanged;
}

void Rigidbody::Impl::ApplyDrag(float stepSeconds) {
    float keep = KeptByDrag(rigidbody.drag, stepSeconds);
    float keepTurning = KeptByDrag(rigidbody.angularDrag, stepSeconds);
    if (keep == 1 && keepTurning == 1)
        return;
    // Bullet's own damping cannot hold strong drag in floats, so it is done here, on the velocity
    // this step will have once gravity and the forces are in: (v + a dt) keep. Bullet adds a dt.
    btVector3 a = body->getTotalForce() * body->getInvMass();
    // On a frozen axis Bullet lets no gravity through, so it must not count here either, or
    // subtracting da would leave some speed on that axis.
    if (rigidbody.useGravity)
        a += body->getGravity() * body->getLinearFactor();
    btVector3 da = a * stepSeconds;
    // With v = 10, a = 10, a step of 0.02 and keep = 0.9, da is 0.2 and the velocity is set to
    // 10.2 × 0.9 - 0.2 = 8.98. Bullet adds 0.2 and arrives at 9.18, which is 10.2 × 0.9.
    body->setLinearVelocity((body->getLinearVelocity() + da) * keep - da);
    btVector3 dw = body->getInvInertiaTensorWorld() * body->getTotalTorque() * stepSeconds;
    body->setAngularVelocity((body->getAngularVelocity() + dw) * keepTurning - dw);
}

// An index outside the parts gives null, including the -1 used for a ray hit without shape
// information.
Collider::Impl* Rigidbody::Impl::PartAt(int childIndex) const {
    if (childIndex < 0 || childIndex >= static_cast<int>(parts.size()))
        return nullptr;
    return parts[static_cast<size_t>(childIndex)];
}

} // namespace kerbside
