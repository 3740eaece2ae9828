/*
 * Builds the renderer's matrices and applies them to points and directions. Each builder starts
 * from the identity a default Matrix4 holds and overwrites only the elements that differ. Pose and
 * View are put together from Rotation, and World chains poses up the parents. In a product the
 * right-hand matrix acts on the point first.
 */
#include "render/Matrix4.hpp"

#include "core/Mathf.hpp"
#include "core/Transform.hpp"

#include <cmath>

namespace kerbside {

Matrix4 Matrix4::Translation(Vector3 t) {
    Matrix4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

// The formula holds only for a unit quaternion, hence the normalizing first. A quarter turn about
// y has yy = wy = 0.5, so at(0, 0) is 0 and at(0, 2) is 1: +z turns to +x.
Matrix4 Matrix4::Rotation(Quaternion q) {
    q = q.normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4 r;
    r.at(0, 0) = 1 - 2 * (yy + zz);
    r.at(0, 1) = 2 * (xy - wz);
    r.at(0, 2) = 2 * (xz + wy);
    r.at(1, 0) = 2 * (xy + wz);
    r.at(1, 1) = 1 - 2 * (xx + zz);
    r.at(1, 2) = 2 * (yz - wx);
    r.at(2, 0) = 2 * (xz - wy);
    r.at(2, 1) = 2 * (yz + wx);
    r.at(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Matrix4 Matrix4::Scale(Vector3 s) {
    Matrix4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Matrix4 Matrix4::Pose(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4 r = Rotation(rotation);
    // Scaling the columns of R gives R · S without a full product, so the scale acts along the
    // object's own axes, before the turn.
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= scale.x;
        r.at(row, 1) *= scale.y;
        r.at(row, 2) *= scale.z;
    }
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
}

Matrix4 Matrix4::World(const Transform& transform) {
    Matrix4 local = Pose(transform.localPosition(), transform.localRotation(), transform.localScale());
    // The parent goes on the left, so a point passes through the local pose first and the root's
    // last.
    return transform.parent() ? World(*transform.parent()) * local : local;
}

Matrix4 Matrix4::View(Vector3 eye, Quaternion rotation) {
    // Inverse of the camera pose (R transposed, then the eye moved to the origin) ...
    Matrix4 inverseRotation = Rotation(Quaternion::Inverse(rotation));
    Matrix4 view = inverseRotation * Translation(-eye);
    // ... then the mirror of z: the camera's forward (+z) becomes OpenGL's −z.
    for (int column = 0; column < 4; ++column)
        view.at(2, column) = -view.at(2, column);
    return view;
}

Matrix4 Matrix4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    float f = 1.f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4 r;
    r.m[0] = f / aspect;
    r.m[5] = f;
    // Maps the near plane to −1 and the far plane to 1, which must differ. With near 1 and far 3
    // these are −2 and −3: z = −1 gives −1 / 1, z = −3 gives 3 / 3.
    r.m[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
    r.m[11] = -1;
    r.m[14] = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    r.m[15] = 0;
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += at(row, k) * o.at(k, column);
            r.at(row, column) = sum;
        }
    return r;
}

// The result is not divided by w; that is left to the caller.
Vector3 Matrix4::MultiplyPoint(Vector3 p, float& w) const {
    w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
    float w;
    return MultiplyPoint(p, w);
}

// Leaves out the translation column, since a direction has no place.
Vector3 Matrix4::MultiplyDirection(Vector3 d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

void Matrix4::NormalMatrix(float out[9]) const {
    float a = at(0, 0), b = at(0, 1), c = at(0, 2);
    float d = at(1, 0), e = at(1, 1), f = at(1, 2);
    float g = at(2, 0), h = at(2, 1), i = at(2, 2);
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A flattened matrix has no inverse, so it yields all zeros instead of infinities. For
    // Scale(2, 1, 1) the determinant is 2 and the result's diagonal 0.5, 1, 1; normals therefore
    // need normalizing afterwards.
    float s = std::fabs(det) > 1e-12f ? 1.f / det : 0.f;
    // Inverse transpose = cofactor matrix / det; stored column-major.
    float cof[3][3] = {{e * i - f * h, -(d * i - f * g), d * h - e * g},
                       {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                       {b * f - c * e, -(a * f - c * d), a * e - b * d}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out[column * 3 + row] = cof[row][column] * s;
}

} // namespace kerbside
