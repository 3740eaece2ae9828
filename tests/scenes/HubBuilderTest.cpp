/*
 * Builds the hub and checks the mesh of its target arrow: it must be drawn lit, and its vertices,
 * split by colour into a dark rim and a bright body, are measured against each other.
 */
#include "scenes/HubBuilder.hpp"

#include "core/Engine.hpp"
#include "core/MeshRenderer.hpp"
#include "hub/Controller.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace kerbside {
namespace {

// Starts inside out, with the minimum above the maximum, so the first vertex sets both ends. minY
// and maxY copy minX and maxX and must stay declared after them. With no vertex the width is
// negative, so a mesh without dark colours fails the rim check.
struct Extent {
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    float minY = minX, maxY = maxX;
    float width() const { return maxX - minX; }
    float height() const { return maxY - minY; }
};

TEST(HubBuilderTest, TheTargetArrowIsASolidLitArrowOnADarkRim) {
    Engine engine;
    Controller& hub = HubBuilder::Build(engine, {});
    ASSERT_TRUE(hub.arrow);
    const MeshRenderer* look = hub.arrow->GetComponent<MeshRenderer>();
    ASSERT_TRUE(look && look->mesh);
    EXPECT_FALSE(look->unlit) << "lit, its sides shade apart from its top";
    const Mesh& mesh = *look->mesh;
    Extent dark, bright, all;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3& v = mesh.vertices[i];
        const Color& c = mesh.colors[i];
        for (Extent* e : {&all, (c.r + c.g + c.b < 1 ? &dark : &bright)}) {
            e->minX = std::min(e->minX, v.x);
            e->maxX = std::max(e->maxX, v.x);
            e->minY = std::min(e->minY, v.y);
            e->maxY = std::max(e->maxY, v.y);
        }
    }
    EXPECT_GE(all.height(), 0.4f) << "thick enough to stay a shape seen edge-on";
    EXPECT_GE(bright.height(), 0.3f);
    ASSERT_GT(dark.width(), 0) << "a dark rim";
    EXPECT_GT(dark.width(), bright.width() + 0.1f) << "the rim shows around the arrow";
}

} // namespace
} // namespace kerbside
