/*
 * Derives the figure's place, size and opacity from its age. The target is passed in at each call,
 * so a label that moves bends the path without a restart.
 */
#include "effects/RewardFlight.hpp"

#include <algorithm>
#include <cmath>

namespace kerbside {
namespace {

float SmoothStep(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

} // namespace

RewardFlight::RewardFlight(int reward, Point from) : m_text("+" + std::to_string(reward)), m_from(from) {}

void RewardFlight::Advance(float seconds) {
    if (seconds > 0)
        m_age = std::min(kDuration, m_age + seconds);
}

RewardFlight::Point RewardFlight::Position(Point to, float windowHeight) const {
    float rise = kRise * windowHeight / 1080;
    float up = SmoothStep(m_age / kRiseSeconds);
    Point top{m_from.x, m_from.y - rise * up};
    if (m_age <= kRiseSeconds)
        return top;
    // Slow at first, quick into the label, along a slight arc.
    float t = std::clamp((m_age - kRiseSeconds) / kFlightSeconds, 0.f, 1.f);
    // Both parts reach their full weight at t = 1, so the sum is exactly 1 there; halfway in time
    // it is only 0.2875.
    float along = t * t * (2 - t) * 0.3f + t * t * 0.7f;
    // Zero at both ends, so the sideways push leaves the start and the landing point alone.
    float arc = std::sin(t * 3.14159265f) * 0.12f;
    float dx = to.x - top.x, dy = to.y - top.y;
    return {top.x + dx * along - dy * arc, top.y + dy * along + dx * arc};
}

float RewardFlight::Scale() const {
    // Ends the rise at 0.6 + 0.9 - 0.2 = 1.3, where the flight's formula begins, so the size does
    // not jump.
    if (m_age <= kRiseSeconds)
        return 0.6f + 0.9f * SmoothStep(m_age / (kRiseSeconds * 0.6f)) -
               0.2f * SmoothStep(m_age / kRiseSeconds);
    float t = (m_age - kRiseSeconds) / kFlightSeconds;
    return 1.3f - 0.6f * SmoothStep(t);
}

float RewardFlight::Opacity() const {
    return std::clamp(m_age / 0.08f, 0.f, 1.f);
}

} // namespace kerbside
