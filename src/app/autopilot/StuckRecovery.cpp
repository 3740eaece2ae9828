/*
 * Times how long the car pushes without moving, then holds a reversal for a fixed spell during
 * which speed and throttle are ignored.
 */
#include "app/autopilot/StuckRecovery.hpp"

#include <cmath>

namespace kerbside {

bool StuckRecovery::Update(double now, float speedKmh, float throttle, float steering) {
    m_startedNow = false;
    if (now < m_reverseUntil)
        return true;
    if (throttle > kPushingThrottle && std::fabs(speedKmh) < kStandingKmh) {
        if (m_slowSince < 0)
            m_slowSince = now;
        if (now - m_slowSince > m_stuckAfter) {
            m_reverseUntil = now + kReverseSeconds;
            // Steering of exactly zero counts as left, so the car reverses with right steer.
            m_reverseSteer = steering > 0 ? -1.f : 1.f;
            // Makes the next reversal wait the full time again.
            m_slowSince = -1;
            m_startedNow = true;
            return true;
        }
    } else {
        m_slowSince = -1;
    }
    return false;
}

} // namespace kerbside
