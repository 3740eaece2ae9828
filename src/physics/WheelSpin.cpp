/*
 * Integrates one wheel's angular velocity and derives its angle and slips from it. Step picks the
 * ground or air update to change m_omega, then works out the rest from the new value. On the
 * ground only the part of the speed above or below rolling is integrated; in the air the whole
 * speed is.
 */
#include "physics/WheelSpin.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kerbside {
namespace {

constexpr float kRadToDeg = 180.f / std::numbers::pi_v<float>;

float MoveTowardZero(float value, float amount) {
    if (value > 0)
        return std::max(0.f, value - amount);
    return std::min(0.f, value + amount);
}

float Sign(float v) {
    return v > 0 ? 1.f : (v < 0 ? -1.f : 0.f);
}

} // namespace

// Solid disc, half m r squared: the default 20 kg and 0.35 m give 1.225. The lower bounds keep the
// divisions by it finite.
float WheelSpin::Inertia(const Input& in) {
    float r = std::max(in.radius, 0.01f);
    return std::max(0.5f * std::max(in.mass, 0.1f) * r * r, 1e-3f);
}

void WheelSpin::Step(const Input& in, float dt) {
    // Written as a negation so that a NaN step is turned away too.
    if (!(dt > 0))
        return;
    if (in.grounded)
        StepOnGround(in, dt);
    else
        StepInAir(in, dt);
    if (!std::isfinite(m_omega))
        m_omega = 0;
    m_angle += m_omega * dt * kRadToDeg;
    if (m_angle < 0 || m_angle >= 360.f)
        m_angle -= 360.f * std::floor(m_angle / 360.f);
    // A tiny negative angle plus 360 can round to exactly 360, which would leave the half-open
    // range.
    if (m_angle >= 360.f)
        m_angle = 0;

    float r = std::max(in.radius, 0.01f);
    float ground = in.grounded ? in.groundSpeed : 0.f;
    float lateral = in.grounded ? in.lateralSpeed : 0.f;
    float speed = std::max(std::sqrt(ground * ground + lateral * lateral), 1.f);
    m_forwardSlip = in.grounded ? (m_omega * r - ground) / std::max(std::fabs(ground), 1.f) : 0.f;
    m_sidewaysSlip = lateral / speed;
}

void WheelSpin::StepOnGround(const Input& in, float dt) {
    float r = std::max(in.radius, 0.01f);
    float rolling = in.groundSpeed / r;
    float lost = 1 - std::clamp(in.grip, 0.f, 1.f);
    // Torque the ground did not answer: drive that spins the wheel, or brake that locks it.
    float excessTorque = 0;
    if (in.engineForce != 0)
        excessTorque = in.engineForce * r * lost;
    else if (in.brakeForce > 0)
        excessTorque = -Sign(rolling) * in.brakeForce * r * lost;
    float excess = m_omega - rolling;
    // Dividing by the decay term, an implicit step, cannot overshoot rolling speed however long dt
    // is: without torque, a 0.05 s step halves the excess.
    excess = (excess + dt * excessTorque / Inertia(in)) / (1 + dt / kGripSeconds);
    float omega = rolling + excess;
    // A brake stops the wheel; it never turns it backwards.
    if (in.engineForce == 0 && in.brakeForce > 0 && Sign(omega) != Sign(rolling))
        omega = 0;
    m_omega = omega;
}

void WheelSpin::StepInAir(const Input& in, float dt) {
    float inertia = Inertia(in);
    float r = std::max(in.radius, 0.01f);
    m_omega += dt * in.engineForce * r / inertia;
    // Applied after the drive and stopped at zero, so resistance never reverses the wheel.
    float resist = (in.brakeForce * r + std::max(in.dampingTorque, 0.f)) / inertia * dt;
    m_omega = MoveTowardZero(m_omega, resist);
}

float WheelSpin::rpm() const {
    return m_omega * 60.f / (2 * std::numbers::pi_v<float>);
}

} // namespace kerbside
