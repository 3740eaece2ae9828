#include "render/ShadowFrame.hpp"

#include <algorithm>
#include <cmath>

namespace kerbside {

ShadowFrame ShadowFrame::Fit(Vector3 towardsSun, Vector3 focus, float radius, int mapSize) {
    ShadowFrame frame;
    radius = std::max(radius, 1.f);
    mapSize = std::max(mapSize, 1);
    // A right-handed basis with the sun behind the viewer: back = towards the sun.
    Vector3 back = towardsSun.normalized();
    Vector3 side =
        std::fabs(back.y) > 0.999f ? Vector3::right() : Vector3::Cross(Vector3::up(), back).normalized();
    Vector3 up = Vector3::Cross(back, side);

    const float texel = 2 * radius / static_cast<float>(mapSize);
    float x = std::round(Vector3::Dot(focus, side) / texel) * texel;
    float y = std::round(Vector3::Dot(focus, up) / texel) * texel;
    float z = Vector3::Dot(focus, back);
    frame.m_centre = side * x + up * y + back * z;
    frame.m_radius = radius;

    // Orthographic: x and y over [-radius, radius], depth over ±kDepthReach around the centre.
    const float sx = 1 / radius, sz = 1 / kDepthReach;
    Matrix4& m = frame.m_viewProjection;
    m.at(0, 0) = side.x * sx, m.at(0, 1) = side.y * sx, m.at(0, 2) = side.z * sx, m.at(0, 3) = -x * sx;
    m.at(1, 0) = up.x * sx, m.at(1, 1) = up.y * sx, m.at(1, 2) = up.z * sx, m.at(1, 3) = -y * sx;
    // Eye space looks along −back; what lies further from the sun is deeper.
    m.at(2, 0) = -back.x * sz, m.at(2, 1) = -back.y * sz, m.at(2, 2) = -back.z * sz, m.at(2, 3) = z * sz;
    m.at(3, 0) = 0, m.at(3, 1) = 0, m.at(3, 2) = 0, m.at(3, 3) = 1;

    Matrix4 toTexture = Matrix4::Scale({0.5f, 0.5f, 0.5f});
    toTexture.m[12] = toTexture.m[13] = toTexture.m[14] = 0.5f;
    frame.m_textureMatrix = toTexture * m;
    return frame;
}

} // namespace kerbside
