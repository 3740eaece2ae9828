#include "render/ShadowSchedule.hpp"

#include <cmath>

namespace kerbside {

bool ShadowSchedule::Due(const ShadowFrame& wanted, int mapSize, std::uint64_t castersSignature, int every) {
    ++m_framesSinceDrawn;
    if (!m_valid || mapSize != m_size || wanted.radius() != m_drawn.radius())
        return true;
    bool outOfDate = castersSignature != m_casters || Moved(wanted, mapSize);
    return outOfDate && m_framesSinceDrawn >= every;
}

void ShadowSchedule::Drawn(const ShadowFrame& frame, int mapSize, std::uint64_t castersSignature) {
    m_drawn = frame;
    m_size = mapSize;
    m_casters = castersSignature;
    m_framesSinceDrawn = 0;
    m_valid = true;
}

bool ShadowSchedule::Moved(const ShadowFrame& wanted, int mapSize) const {
    // The sun's direction is the third row of the frame's matrix (scaled); split the slide of the
    // centre into along and across the sunlight.
    Vector3 slide = wanted.centre() - m_drawn.centre();
    const Matrix4& m = wanted.viewProjection();
    Vector3 alongSun = Vector3{m.at(2, 0), m.at(2, 1), m.at(2, 2)}.normalized();
    float along = Vector3::Dot(slide, alongSun);
    float across = (slide - alongSun * along).magnitude();
    float texel = 2 * wanted.radius() / static_cast<float>(mapSize);
    return across > kSlideTexels * texel || std::fabs(along) > kSlideAlongSun;
}

} // namespace kerbside
