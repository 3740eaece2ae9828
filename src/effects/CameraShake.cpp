#include "effects/CameraShake.hpp"

#include <algorithm>
#include <cmath>

namespace kerbside {

void CameraShake::Kick(float strength) {
    strength = std::clamp(strength, 0.f, 1.f);
    if (strength >= amplitude()) {
        m_strength = strength;
        m_age = 0;
    }
}

void CameraShake::Advance(float seconds) {
    if (seconds > 0)
        m_age = std::min(kDuration, m_age + seconds);
}

float CameraShake::amplitude() const {
    float left = 1 - m_age / kDuration;
    return left > 0 ? m_strength * left * left : 0;
}

ViewPose CameraShake::Apply(const ViewPose& view) const {
    float a = amplitude();
    if (a <= 0)
        return view;
    // A few sines at unrelated rates read as a rattle rather than a sway, and repeat exactly.
    float t = m_age;
    Vector3 local{std::sin(t * 71.f) * 0.8f + std::sin(t * 113.f) * 0.2f,
                  std::sin(t * 89.f + 1.3f) * 0.8f + std::sin(t * 131.f) * 0.2f,
                  std::sin(t * 59.f + 2.1f) * 0.3f};
    ViewPose shaken = view;
    shaken.position = view.position + view.rotation * (local * (kMaxOffset * a));
    float roll = std::sin(t * 67.f + 0.7f) * kMaxRollDegrees * a;
    shaken.rotation = view.rotation * Quaternion::Euler(0, 0, roll);
    return shaken;
}

} // namespace kerbside
