/*
 * Registers a wheel with the physics world and answers queries from what its Impl kept after the
 * last step. Awake adds the wheel, and OnDestroy or the destructor takes it out while it still has
 * a world. The queries cast no rays and advance nothing, so contact and spin stay the same between
 * steps.
 */
#include "physics/WheelCollider.hpp"

#include "core/SceneObject.hpp"
#include "physics/BulletConvert.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/RigidbodyImpl.hpp"
#include "physics/WheelColliderImpl.hpp"

namespace kerbside {

WheelCollider::WheelCollider() : m_impl(new Impl(*this)) {}

WheelCollider::~WheelCollider() {
    // Otherwise the world could keep a pointer to the Impl deleted below.
    if (m_impl->world)
        m_impl->world->Remove(*m_impl);
    delete m_impl;
}

void WheelCollider::Awake() {
    if (PhysicsWorld* world = PhysicsWorld::Of(gameObject().engine()))
        world->Add(*m_impl);
}

void WheelCollider::OnDestroy() {
    if (m_impl->world)
        m_impl->world->Remove(*m_impl);
}

bool WheelCollider::isGrounded() const {
    // Contact counts only while the wheel has a place on a car's vehicle.
    return m_impl->body && m_impl->index >= 0 && m_impl->grounded;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    // Cleared first, so a hit reused by the caller keeps nothing from an earlier contact.
    hit = WheelHit{};
    if (!isGrounded())
        return false;
    const Impl& w = *m_impl;
    hit.point = w.hitPoint;
    hit.normal = w.hitNormal;
    hit.forwardDir = w.forwardDir;
    hit.sidewaysDir = w.sidewaysDir;
    hit.force = w.suspensionForce;
    hit.forwardSlip = w.spin.forwardSlip();
    hit.sidewaysSlip = w.spin.sidewaysSlip();
    hit.collider = w.hitCollider.get();
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Impl& w = *m_impl;
    if (w.body && w.body->inWorld && w.index >= 0) {
        // Along the suspension as far as the last step left it, on the body as it stands now.
        const btTransform& frame = w.body->body->getWorldTransform();
        // The connection is a point and takes the whole frame; the direction is only turned. A
        // suspension length of 0.2 puts the wheel's centre 0.2 along the suspension from the
        // connection.
        position = FromBullet(frame(w.connection) + frame.getBasis() * w.direction * w.suspensionLength);
        rotation = w.WheelRotation(FromBullet(frame.getRotation()), true);
        return;
    }
    // Not on a car in the world: hanging at rest below its object.
    const Transform& t = transform();
    // With the default distance 0.3 and target position 0.5 the wheel hangs 0.15 below its centre
    // point.
    position = t.TransformPoint(center) + t.rotation() * Vector3::down() * w.RestLength();
    // Steering comes before spin, so the wheel spins about its steered axle.
    rotation = t.rotation() * Quaternion::AngleAxis(steerAngle, Vector3::up()) *
               Quaternion::AngleAxis(w.spin.spinDegrees(), Vector3::right());
}

float WheelCollider::rpm() const {
    return m_impl->spin.rpm();
}

} // namespace kerbside
