#include "render/WorldRenderer.hpp"

#include "core/Mathf.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kerbside {
namespace {

struct SideCase {
    const char* what;
    int width, height;
    // A point this many degrees off the view's axis, to the right (else up), lands on the window's edge.
    bool right;
};

TEST(WorldRendererTest, TheFieldOfViewSpansTheShortSideOfTheWindow) {
    const SideCase cases[] = {
        {"landscape: top to bottom", 1280, 720, false},
        {"square", 800, 800, true},
        {"portrait: across", 720, 1280, true},
    };
    ViewPose pose; // at the origin looking along +z
    const float half = pose.fieldOfView * 0.5f * Mathf::Deg2Rad;
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.what);
        Matrix4 vp = WorldRenderer::ViewProjection(pose, c.width, c.height);
        Vector3 onEdge = c.right ? Vector3{std::tan(half) * 10, 0, 10} : Vector3{0, std::tan(half) * 10, 10};
        float w = 0;
        Vector3 clip = vp.MultiplyPoint(onEdge, w);
        EXPECT_NEAR((c.right ? clip.x : clip.y) / w, 1, 1e-4f);
    }
}

} // namespace
} // namespace kerbside
