/*
 * Each physics step compares how far the two wheels' springs are extended and applies opposite
 * forces to the body at the wheels that touch the ground. Start must have found the body, or the
 * step does nothing.
 */
#include "car/AntiRollBar.hpp"

#include "physics/Rigidbody.hpp"
#include "physics/WheelCollider.hpp"

namespace kerbside {

void AntiRollBar::Start() {
    CarRigidBody = GetComponent<Rigidbody>();
}

float AntiRollBar::Travel(const WheelCollider& wheel, bool& grounded) {
    WheelHit hit;
    grounded = wheel.GetGroundHit(hit);
    if (!grounded)
        return 1;
    Vector3 p = wheel.transform().InverseTransformPoint(hit.point);
    // Contact 0.5 below the wheel's origin, radius 0.3 and suspension distance 0.4 give 0.5.
    return (-p.y - wheel.radius) / wheel.suspensionDistance;
}

void AntiRollBar::FixedUpdate() {
    if (!m_mywheelleft || !m_mywheelright || !CarRigidBody)
        return;
    bool leftGrounded = false, rightGrounded = false;
    float travelLeft = Travel(*m_mywheelleft, leftGrounded);
    float travelRight = Travel(*m_mywheelright, rightGrounded);
    // With neither wheel on the ground there is no contact to push against.
    if (!leftGrounded && !rightGrounded)
        return;
    // Travel 0.25 left and 0.75 right with a factor of 4000 gives −2000: the left is pushed up,
    // the right down.
    float force = (travelLeft - travelRight) * AntiRollFactor;
    if (leftGrounded)
        CarRigidBody->AddForceAtPosition(m_mywheelleft->transform().up() * -force,
                                         m_mywheelleft->transform().position());
    if (rightGrounded)
        CarRigidBody->AddForceAtPosition(m_mywheelright->transform().up() * force,
                                         m_mywheelright->transform().position());
}

} // namespace kerbside
