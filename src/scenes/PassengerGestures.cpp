/*
 * Keeps the passenger's place, heading and clocks: Advance moves them on and Pose reads them
 * without changing anything. Being aboard is final.
 */
#include "scenes/PassengerGestures.hpp"

#include "scenes/CityLayout.hpp"

#include <cmath>

namespace kerbside {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kStridesPerMetre = 1 / 1.3f;

} // namespace

void PassengerGestures::Advance(float seconds, Vector3 car, bool boarding) {
    if (seconds <= 0 || m_aboard)
        return;
    m_time += seconds;
    Vector3 toCar = car - m_feet;
    toCar.y = 0;
    float distance = toCar.magnitude();
    // Almost on top of the car there is no usable direction, so the last heading stays.
    if (distance > 1e-3f)
        m_heading = CityLayout::HeadingOf(toCar);
    m_walking = boarding && distance > kBoardingReach;
    if (boarding && !m_walking) {
        m_aboard = true;
        return;
    }
    if (m_walking) {
        // The step is cut to end at the boarding reach: from 1.4 m away, 0.1 s gives 0.1 m, not
        // 0.22.
        float step = std::fmin(kWalkSpeed * seconds, distance - kBoardingReach);
        m_feet += toCar / distance * step;
        m_strideTime += step * kStridesPerMetre;
    }
}

FigurePose PassengerGestures::Pose() const {
    FigurePose pose;
    pose.feet = m_feet;
    pose.heading = m_heading;
    if (m_walking) {
        pose.stride = std::sin(m_strideTime * kTwoPi);
    } else {
        pose.wave = 1;
        pose.waveSwing = std::sin(m_time * kWavesPerSecond * kTwoPi);
    }
    return pose;
}

} // namespace kerbside
