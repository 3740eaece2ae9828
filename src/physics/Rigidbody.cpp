/*
 * Gives game code its handle on a Bullet body: velocities, forces, constraints and centre of mass.
 * Calls that change motion go straight to the Bullet body and wake it, while a new centre of mass
 * only marks the shape for rebuilding. Awake adds the body to the physics world of its engine, and
 * OnDestroy or the destructor takes it out. Vectors with a NaN or infinite component are ignored,
 * since one would spread through the body's state.
 */
#include "physics/Rigidbody.hpp"

#include <cmath>

#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "physics/BulletConvert.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/RigidbodyImpl.hpp"

namespace kerbside {
namespace {

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

Rigidbody::Rigidbody() : m_impl(new Impl(*this)) {
    SetPhysicsPart(PhysicsPart::kBody);
}

Rigidbody::~Rigidbody() {
    // The world must let go of the body before the memory it refers to is deleted.
    if (m_impl->world)
        m_impl->world->Remove(*m_impl);
    delete m_impl;
}

void Rigidbody::Awake() {
    if (PhysicsWorld* world = PhysicsWorld::Of(gameObject().engine()))
        world->Add(*m_impl);
}

void Rigidbody::OnDestroy() {
    if (m_impl->world)
        m_impl->world->Remove(*m_impl);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    m_constraints = c;
    m_impl->ApplyConstraints();
}

Vector3 Rigidbody::velocity() const {
    return FromBullet(m_impl->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (!Finite(v))
        return;
    btRigidBody& b = *m_impl->body;
    // Frozen axes keep still whatever is asked of them.
    b.setLinearVelocity(ToBullet(v) * b.getLinearFactor());
    // A sleeping body is not moved by the step, so it must be woken for the new velocity to show.
    b.activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return FromBullet(m_impl->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!Finite(w))
        return;
    btRigidBody& b = *m_impl->body;
    b.setAngularVelocity(ToBullet(w) * b.getAngularFactor());
    b.activate(true);
}

// The transform follows the body after every step, and a hand-made move of the transform is where
// the body goes next: either way the transform says where the body is.
Vector3 Rigidbody::position() const {
    return transform().position();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // A kinematic body is not driven by forces.
    if (isKinematic || !Finite(force))
        return;
    btRigidBody& b = *m_impl->body;
    btVector3 f = ToBullet(force);
    switch (mode) {
    case ForceMode::Force:
        b.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Scaling by mass cancels Bullet's division by it: 2 m/s² on 1200 kg becomes 2400 N.
        b.applyCentralForce(f * mass);
        break;
    case ForceMode::Impulse:
        b.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        // An impulse of f × mass changes the velocity by exactly f, whatever the mass.
        b.applyCentralImpulse(f * mass);
        break;
    }
    b.activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode) {
    if (isKinematic || !Finite(force) || !Finite(worldPosition))
        return;
    btRigidBody& b = *m_impl->body;
    btVector3 f = ToBullet(force);
    // Bullet takes the point of attack as an offset from the centre of mass, in world axes. A zero
    // arm gives a push without any turning.
    btVector3 arm = ToBullet(worldPosition - worldCenterOfMass());
    switch (mode) {
    case ForceMode::Force:
        b.applyForce(f, arm);
        break;
    case ForceMode::Acceleration:
        b.applyForce(f * mass, arm);
        break;
    case ForceMode::Impulse:
        b.applyImpulse(f, arm);
        break;
    case ForceMode::VelocityChange:
        b.applyImpulse(f * mass, arm);
        break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic || !Finite(torque))
        return;
    btRigidBody& b = *m_impl->body;
    btVector3 t = ToBullet(torque);
    switch (mode) {
    case ForceMode::Force:
        b.applyTorque(t);
        break;
    case ForceMode::Impulse:
        b.applyTorqueImpulse(t);
        break;
    // These ignore the body's inertia: they change the turning speed directly.
    case ForceMode::Acceleration:
        // Only one step's share is added: with a step of 0.02 s, 5 rad/s² adds 0.1 rad/s.
        b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor() * Time::fixedDeltaTime());
        break;
    case ForceMode::VelocityChange:
        b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
        break;
    }
    b.activate(true);
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    // Setting the same value again costs no rebuild.
    if (!Finite(local) || local == m_centerOfMass)
        return;
    m_centerOfMass = local;
    // The Bullet frame sits at the centre of mass, so the colliders' places in the compound shift
    // with it.
    m_impl->shapeDirty = true;
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // The offset is rotated but not scaled with the object.
    return transform().position() + transform().rotation() * m_centerOfMass;
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // Turning adds ω × arm: 2 rad/s about y at an arm of 3 m along z adds 6 m/s along x.
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

} // namespace kerbside
