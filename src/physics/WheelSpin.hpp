#pragma once

namespace kerbside {

// How fast a physics wheel turns. The raycast vehicle only rolls its wheels with the ground, so
// the wheel keeps its own angular velocity: on the ground it follows the rolling speed, spun up
// by the drive the tyre could not pass on and held back by a brake that locks it; in the air the
// motor spins it up and the brake and damping slow it down. Slips come from wheel against ground.
class WheelSpin {
  public:
    struct Input {
        bool grounded = false;
        float groundSpeed = 0;   // ground velocity at the contact along the wheel's forward, m/s
        float lateralSpeed = 0;  // and along its axle, m/s
        float engineForce = 0;   // drive the wheel pushes with, N
        float brakeForce = 0;    // brake resistance, N
        float dampingTorque = 0; // wheel bearing and air, N·m
        float grip = 1;          // share of the tyre force the ground took (1: no slip)
        float radius = 0.35f;
        float mass = 20;
    };

    // How long the tyre takes to drag a spinning or locked wheel back to the rolling speed.
    static constexpr float kGripSeconds = 0.05f;

    void Step(const Input& in, float dt);
    void Reset() { *this = WheelSpin(); }

    float angularVelocity() const { return m_omega; } // rad/s, positive rolling forward
    float rpm() const;
    float spinDegrees() const { return m_angle; } // in [0, 360)
    // (wheel surface speed - ground speed) / the ground speed (at least 1 m/s): 0 rolling,
    // positive spinning, -1 locked.
    float forwardSlip() const { return m_forwardSlip; }
    // Ground speed along the axle / the ground speed (at least 1 m/s).
    float sidewaysSlip() const { return m_sidewaysSlip; }

  private:
    static float Inertia(const Input& in);
    void StepOnGround(const Input& in, float dt);
    void StepInAir(const Input& in, float dt);

    float m_omega = 0;
    float m_angle = 0;
    float m_forwardSlip = 0;
    float m_sidewaysSlip = 0;
};

} // namespace kerbside
