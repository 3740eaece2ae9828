#pragma once

namespace kerbside {

// Gets the car out when it pushes against something: throttle held and the car all but standing
// for a while means a wall or a kerb ahead, so it backs off a little steering the other way and
// then tries again.
class StuckRecovery {
  public:
    // Throttle above this counts as trying to drive on.
    static constexpr float kPushingThrottle = 0.3f;
    // Slower than this (km/h either way) counts as not getting anywhere.
    static constexpr float kStandingKmh = 2;
    static constexpr double kStuckAfterSeconds = 2.5;
    static constexpr double kReverseSeconds = 1.8;

    StuckRecovery() = default;
    // A driver who notices sooner (the keyboard player model, whose hands also react later).
    explicit StuckRecovery(double stuckAfterSeconds) : m_stuckAfter(stuckAfterSeconds) {}

    // One frame: whether the car should reverse now, given its speed, the throttle the driver
    // wants and the steering it holds. StartedNow tells whether this frame began a reversal.
    bool Update(double now, float speedKmh, float throttle, float steering);
    bool StartedNow() const { return m_startedNow; }
    // The steering to hold while reversing: away from where the car was turning.
    float ReverseSteer() const { return m_reverseSteer; }

  private:
    double m_stuckAfter = kStuckAfterSeconds;
    double m_slowSince = -1;
    double m_reverseUntil = -1;
    float m_reverseSteer = 0;
    bool m_startedNow = false;
};

} // namespace kerbside
