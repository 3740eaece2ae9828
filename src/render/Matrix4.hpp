#pragma once

#include "core/Quaternion.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

class Transform;

// A 4×4 matrix in OpenGL's column-major layout (element [column * 4 + row]), for the renderer.
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    static Matrix4 Translation(Vector3 t);
    static Matrix4 Rotation(Quaternion q);
    static Matrix4 Scale(Vector3 s);
    // Position, rotation and scale as the transforms compose them: T · R · S.
    static Matrix4 Pose(Vector3 position, Quaternion rotation, Vector3 scale = Vector3::one());
    // The world matrix of a transform, composed down its parent chain exactly as the transform maps
    // points (also for scales that are not uniform).
    static Matrix4 World(const Transform& transform);
    // The view of a camera at a pose in the game's left-handed world (x right, y up, looking along +z),
    // turned into OpenGL's right-handed eye space (looking along −z) by mirroring z, so that what
    // lies to the camera's right stays on the right of the picture.
    static Matrix4 View(Vector3 eye, Quaternion rotation);
    // OpenGL perspective projection; vertical field of view in degrees.
    static Matrix4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }

    Matrix4 operator*(const Matrix4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    // Homogeneous product; w receives the fourth coordinate.
    Vector3 MultiplyPoint(Vector3 p, float& w) const;
    Vector3 MultiplyDirection(Vector3 d) const;
    // The inverse transpose of the upper 3×3 (for normals), as a column-major 3×3.
    void NormalMatrix(float out[9]) const;
};

} // namespace kerbside
