/*
 * Checks the render matrices against the scene's own vector and quaternion arithmetic, so that a
 * point drawn through a matrix lands where its transform puts it. Expected values mostly come from
 * that second route and not from stored numbers. The camera tests send world points through
 * projection times view, then judge signs, order and range after the divide by w.
 */
#include "render/Matrix4.hpp"

#include "core/Engine.hpp"

#include <gtest/gtest.h>

namespace kerbside {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Clip-space x / w and y / w of a world point seen from a camera pose.
Vector3 ToScreen(Vector3 eye, Quaternion rotation, Vector3 world, float& w) {
    // The view is applied to the point first and the projection second, so the factors must keep
    // this order.
    Matrix4 vp = Matrix4::Perspective(60, 16.f / 9.f, 0.3f, 1000) * Matrix4::View(eye, rotation);
    Vector3 clip = vp.MultiplyPoint(world, w);
    // Dividing hides the sign of w, so w also goes back to the caller, who needs it to tell a
    // point behind the camera from one in front.
    return clip / w;
}

TEST(Matrix4Test, WorldMatrixMapsPointsAsTheTransformDoes) {
    Engine engine;
    SceneObject& parent = engine.CreateObject("parent");
    parent.transform().SetLocalPosition({3, 1, -2});
    parent.transform().SetLocalEulerAngles({10, 35, -20});
    // An uneven parent scale over a turned child shears the child, which no single position,
    // rotation and scale can express; the matrix has to combine the whole chain.
    parent.transform().SetLocalScale({2, 0.5f, 1.5f});
    SceneObject& child = engine.CreateObject("child", &parent.transform());
    child.transform().SetLocalPosition({1, 2, 3});
    child.transform().SetLocalEulerAngles({-30, 80, 5});
    child.transform().SetLocalScale({0.7f, 1.3f, 2});

    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-2.5f, 4, 0.25f}};
    for (Vector3 p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
        ExpectNear(Matrix4::World(child.transform()).MultiplyPoint(p), child.transform().TransformPoint(p));
    }
}

TEST(Matrix4Test, RotationMatrixTurnsVectorsLikeTheQuaternion) {
    const Vector3 eulers[] = {{0, 90, 0}, {45, 0, 0}, {0, 0, 30}, {12, -70, 155}};
    for (Vector3 e : eulers) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        Quaternion q = Quaternion::Euler(e);
        for (Vector3 v : {Vector3::right(), Vector3::up(), Vector3::forward(), Vector3{1, -2, 3}})
            ExpectNear(Matrix4::Rotation(q).MultiplyDirection(v), q * v);
    }
}

// What lies to a camera's right must land on the right of the picture and what lies above it at
// the top, whichever way the camera faces: the left-handed world is not mirrored.
TEST(Matrix4Test, ViewKeepsRightOnTheRightAndUpAtTheTop) {
    const float yaws[] = {0, 90, 180, -135, 33};
    for (float yaw : yaws) {
        SCOPED_TRACE(yaw);
        // The pitch of 10 tilts the camera's up away from the world's, so the offsets below use
        // the camera's own axes.
        Quaternion rotation = Quaternion::Euler(10, yaw, 0);
        Vector3 eye{5, 2, -7};
        Vector3 forward = rotation * Vector3::forward(), right = rotation * Vector3::right(),
                up = rotation * Vector3::up();
        float w;
        Vector3 ahead = ToScreen(eye, rotation, eye + forward * 20, w);
        EXPECT_GT(w, 0);
        EXPECT_NEAR(ahead.x, 0, 1e-4f);
        EXPECT_NEAR(ahead.y, 0, 1e-4f);
        EXPECT_GT(ToScreen(eye, rotation, eye + forward * 20 + right * 3, w).x, 0.1f);
        EXPECT_LT(ToScreen(eye, rotation, eye + forward * 20 - right * 3, w).x, -0.1f);
        EXPECT_GT(ToScreen(eye, rotation, eye + forward * 20 + up * 3, w).y, 0.1f);
        ToScreen(eye, rotation, eye - forward * 20, w);
        EXPECT_LT(w, 0) << "a point behind the camera must be behind it in clip space";
    }
}

TEST(Matrix4Test, DepthGrowsWithDistanceInsideTheClipRange) {
    float w;
    Quaternion facing = Quaternion::identity();
    float nearDepth = ToScreen({}, facing, {0, 0, 1}, w).z;
    float farDepth = ToScreen({}, facing, {0, 0, 500}, w).z;
    // Distances 1 and 500 both lie between the near plane 0.3 and the far plane 1000, so both
    // depths must stay within -1 to 1.
    EXPECT_LT(nearDepth, farDepth);
    EXPECT_GE(nearDepth, -1);
    EXPECT_LE(farDepth, 1);
}

TEST(Matrix4Test, NormalMatrixKeepsNormalsPerpendicularUnderUnevenScale) {
    // Before the turn, the scale takes the direction (1,-1,0) to (4,-1,0). A normal scaled the
    // same way would go to (4,1,0), and 16 - 1 is not 0; divided by the scale it is (1/4,1,0), and
    // 1 - 1 is 0.
    Matrix4 m = Matrix4::Pose({1, 2, 3}, Quaternion::Euler(0, 30, 0), {4, 1, 0.5f});
    // A slanted face of a unit shape: its normal and a direction lying in it.
    Vector3 normal = Vector3{1, 1, 0}.normalized(), along{1, -1, 0};
    float n[9];
    m.NormalMatrix(n);
    // The nine numbers are stored column by column: n[0] to n[2] are the image of the x axis.
    Vector3 worldNormal{n[0] * normal.x + n[3] * normal.y + n[6] * normal.z,
                        n[1] * normal.x + n[4] * normal.y + n[7] * normal.z,
                        n[2] * normal.x + n[5] * normal.y + n[8] * normal.z};
    EXPECT_NEAR(Vector3::Dot(worldNormal, m.MultiplyDirection(along)), 0, 1e-4f);
}

} // namespace
} // namespace kerbside
