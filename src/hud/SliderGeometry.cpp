#include "hud/SliderGeometry.hpp"

#include <algorithm>

namespace kerbside {
namespace {

// The knob is a little larger than the track is tall, and larger still while a finger holds it.
constexpr float kKnobRadiusShare = 0.7f;
constexpr float kHeldKnobRadiusShare = 0.85f;

} // namespace

SliderGeometry::SliderGeometry(const ScreenRect& track, bool held)
    : m_track(track), m_radius(std::min(track.height * (held ? kHeldKnobRadiusShare : kKnobRadiusShare),
                                        track.width * 0.25f)) {}

float SliderGeometry::KnobX(float share) const {
    return m_track.x + m_radius + std::clamp(share, 0.f, 1.f) * travel();
}

float SliderGeometry::ShareAt(float x) const {
    const float length = travel();
    return length > 0 ? std::clamp((x - m_track.x - m_radius) / length, 0.f, 1.f) : 0.f;
}

float SliderGeometry::travel() const {
    return std::max(0.f, m_track.width - 2 * m_radius);
}

ScreenRect SliderGeometry::HitArea() const {
    // The knob's resting size, so the area does not change while it is held.
    const float radius = std::min(m_track.height * kKnobRadiusShare, m_track.width * 0.25f);
    const float height = std::max({m_track.height, 2 * radius, kThumbPixels});
    return {m_track.x, m_track.centreY() - height * 0.5f, m_track.width, height};
}

} // namespace kerbside
