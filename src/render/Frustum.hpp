#pragma once

#include "core/Vector3.hpp"
#include "render/Matrix4.hpp"

namespace kerbside {

// The six planes of a view volume, for skipping what the camera cannot see.
class Frustum {
  public:
    // From a projection × view matrix (OpenGL clip space).
    static Frustum FromViewProjection(const Matrix4& viewProjection);
    // False only when the box lies wholly outside one plane.
    bool Intersects(Vector3 min, Vector3 max) const;
    bool IntersectsSphere(Vector3 centre, float radius) const;

  private:
    struct Plane {
        Vector3 normal;
        float distance = 0;
    };
    Plane m_planes[6];
};

} // namespace kerbside
