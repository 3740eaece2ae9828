#pragma once

#include "core/Vector3.hpp"
#include "render/Matrix4.hpp"

namespace kerbside {

// The sun's view for one frame's shadow map: an orthographic box along the sunlight, centred on a
// focus (the player's car) and as wide as the shadowed area around it. The centre moves in whole
// texels of the map, so that shadow edges stand still while the car drives.
class ShadowFrame {
  public:
    // towardsSun need not be normalised; radius is half the width of the shadowed square.
    static ShadowFrame Fit(Vector3 towardsSun, Vector3 focus, float radius, int mapSize);

    // World to the sun's clip space (for drawing the map).
    const Matrix4& viewProjection() const { return m_viewProjection; }
    // World to the map's texture space: x, y in [0, 1] across the map, z the depth to compare.
    const Matrix4& textureMatrix() const { return m_textureMatrix; }
    Vector3 centre() const { return m_centre; }
    float radius() const { return m_radius; }
    // How far along the sunlight the box reaches either side of the centre (tall buildings out of the
    // square still cast into it).
    static constexpr float kDepthReach = 400;

  private:
    Matrix4 m_viewProjection, m_textureMatrix;
    Vector3 m_centre;
    float m_radius = 0;
};

} // namespace kerbside
