/*
 * Checks the culling test against one known camera, asking about a box and a sphere around the
 * same centre so that both answers must agree.
 */
#include "render/Frustum.hpp"

#include <gtest/gtest.h>

namespace kerbside {
namespace {

struct Case {
    const char* what;
    Vector3 centre;
    bool seen;
};

TEST(FrustumTest, KeepsWhatTheCameraSeesAndDropsTheRest) {
    // A camera at the origin looking along +z, 60° high, 16:9, seeing 0.3 to 500 m.
    Matrix4 vp = Matrix4::Perspective(60, 16.f / 9.f, 0.3f, 500) * Matrix4::View({}, Quaternion::identity());
    Frustum frustum = Frustum::FromViewProjection(vp);
    // At 50 m the view reaches 50 × tan 30° × 16/9 ≈ 51 m to each side, so x = 30 is seen and x =
    // 200 is not.
    const Case cases[] = {
        {"straight ahead", {0, 0, 50}, true},
        {"ahead and to the right", {30, 0, 50}, true},
        {"behind", {0, 0, -50}, false},
        {"far to the right", {200, 0, 50}, false},
        {"high above", {0, 200, 50}, false},
        {"beyond the far plane", {0, 0, 700}, false},
        {"straddling the near plane", {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vector3 half{1, 1, 1};
        EXPECT_EQ(frustum.Intersects(c.centre - half, c.centre + half), c.seen);
        EXPECT_EQ(frustum.IntersectsSphere(c.centre, 1.7f), c.seen);
    }
}

} // namespace
} // namespace kerbside
