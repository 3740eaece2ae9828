/*
 * Takes six planes from a matrix and tests boxes and spheres against them. The normals point into
 * the volume, so a negative distance means outside.
 */
#include "render/Frustum.hpp"

#include <cmath>

namespace kerbside {

Frustum Frustum::FromViewProjection(const Matrix4& vp) {
    Frustum f;
    // Each plane is the fourth row plus or minus one of the first three (clip-space bounds −w..w).
    const float signs[6] = {1, -1, 1, -1, 1, -1};
    for (int i = 0; i < 6; ++i) {
        int row = i / 2;
        float s = signs[i];
        Vector3 n{vp.at(3, 0) + s * vp.at(row, 0), vp.at(3, 1) + s * vp.at(row, 1),
                  vp.at(3, 2) + s * vp.at(row, 2)};
        float d = vp.at(3, 3) + s * vp.at(row, 3);
        float length = n.magnitude();
        // Scaling to unit length makes d a true distance, which the sphere test compares with its
        // radius; a zero normal is left alone to avoid dividing by zero.
        if (length > 0) {
            n = n / length;
            d /= length;
        }
        f.m_planes[i] = {n, d};
    }
    return f;
}

bool Frustum::Intersects(Vector3 min, Vector3 max) const {
    for (const Plane& p : m_planes) {
        // The corner furthest along the normal: if even that one is outside, the whole box is.
        Vector3 farthest{p.normal.x >= 0 ? max.x : min.x, p.normal.y >= 0 ? max.y : min.y,
                         p.normal.z >= 0 ? max.z : min.z};
        if (Vector3::Dot(p.normal, farthest) + p.distance < 0)
            return false;
    }
    return true;
}

bool Frustum::IntersectsSphere(Vector3 centre, float radius) const {
    for (const Plane& p : m_planes)
        if (Vector3::Dot(p.normal, centre) + p.distance < -radius)
            return false;
    return true;
}

} // namespace kerbside
