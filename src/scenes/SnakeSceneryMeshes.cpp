#include "scenes/SnakeSceneryMeshes.hpp"

#include "core/MeshFactory.hpp"

#include <cmath>

namespace kerbside {
namespace {

constexpr Color kWater = {0.16f, 0.38f, 0.55f, 1};
constexpr Color kCrest = {0.5f, 0.68f, 0.8f, 1};
constexpr Color kSand = {0.86f, 0.8f, 0.62f, 1};
constexpr Color kGrass = {0.36f, 0.56f, 0.3f, 1};
constexpr Color kRock = {0.5f, 0.5f, 0.48f, 1};
constexpr Color kPier = {0.6f, 0.6f, 0.58f, 1};
constexpr float kBayHalfWidth = 200;
constexpr float kShoreDepth = 60;

// A fixed spread of numbers 0..1 for the n-th thing of a variant: the same every run.
float Spread(int variant, int n) {
    float v = std::sin(static_cast<float>(variant * 97 + n * 13) * 12.9898f) * 43758.5453f;
    return v - std::floor(v);
}

Color Shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// A low island: a sand rim, a grassy hump and a rock or two.
void AddIsland(Mesh& m, Vector3 at, float radius, int variant, int n) {
    m.Append(MeshFactory::Cylinder(radius, 0.6f, 9, kSand), at);
    m.Append(MeshFactory::Cylinder(radius * 0.8f, 1.6f, 8, kGrass), at);
    m.Append(MeshFactory::Cylinder(radius * 0.5f, 3.2f + 3 * Spread(variant, n), 7, Shade(kGrass, 0.85f)),
             at);
    m.Append(MeshFactory::Box({radius * 0.3f, 2.2f, radius * 0.25f}, kRock),
             at + Vector3{radius * 0.55f, 1.1f, radius * 0.2f});
    // A pine or two.
    for (int i = 0; i < 2; ++i) {
        Vector3 tree = at + Vector3{radius * (0.3f * static_cast<float>(i) - 0.2f), 3.f, radius * 0.25f};
        m.Append(MeshFactory::Cylinder(1.6f, 2.4f, 6, Shade(kGrass, 0.7f)), tree);
        m.Append(MeshFactory::Cylinder(1.0f, 4.f, 6, Shade(kGrass, 0.62f)), tree + Vector3{0, 1.6f, 0});
    }
}

// The shore on one side: a beach, a green bank and a row of towers of the city over the bay.
void AddShore(Mesh& m, float side, float length, int variant) {
    const float edge = side * kBayHalfWidth;
    m.Append(MeshFactory::Box({length, 1.2f, 14}, kSand), {0, 0.3f, edge + side * 7});
    m.Append(MeshFactory::Box({length, 3.f, kShoreDepth}, kGrass),
             {0, 1.5f, edge + side * (14 + kShoreDepth / 2)});
    static const Color kTowers[] = {
        {0.7f, 0.74f, 0.8f, 1}, {0.82f, 0.78f, 0.7f, 1}, {0.6f, 0.66f, 0.72f, 1}, {0.76f, 0.7f, 0.66f, 1}};
    const int count = 7;
    for (int i = 0; i < count; ++i) {
        const float x = -length * 0.5f + length * (static_cast<float>(i) + 0.5f) / count;
        const float height = 18 + 60 * Spread(variant, i + (side > 0 ? 20 : 40));
        const float width = 14 + 10 * Spread(variant, i + 60);
        const float z = edge + side * (30 + 25 * Spread(variant, i + 80));
        const Color wall = kTowers[(i + variant) % 4];
        m.Append(MeshFactory::Box({width, height, width * 0.8f}, wall), {x, 3 + height / 2, z});
        // Window bands on the tower's face towards the bay.
        for (float y = 6; y < height - 2; y += 4)
            m.Append(MeshFactory::Box({width * 0.9f, 1.2f, 0.1f}, Shade(wall, 0.55f)),
                     {x, 3 + y, z - side * (width * 0.4f + 0.05f)});
    }
}

} // namespace

Mesh SnakeSceneryMeshes::Surroundings(int variant, float length, float roadHeight) {
    Mesh m = MeshFactory::Quad(length, 2 * kBayHalfWidth, kWater);
    // Wave crests in rows, shifted from row to row.
    for (int row = 0; row < 16; ++row) {
        const float z = -kBayHalfWidth + 12 + static_cast<float>(row) * 24.f;
        for (int i = 0; i < 6; ++i) {
            const float x =
                -length * 0.5f + length * (static_cast<float>(i) + Spread(variant, row * 6 + i)) / 6;
            m.Append(MeshFactory::Quad(6 + 6 * Spread(variant, row + i), 0.6f, kCrest), {x, 0.03f, z});
        }
    }
    // Piers under the road, one at each end's middle.
    for (float x : {-length * 0.25f, length * 0.25f})
        m.Append(MeshFactory::Box({4, roadHeight, 10}, kPier), {x, roadHeight / 2 - 0.5f, 0});
    // Islands: one or two a stretch, now on one side of the road, now the other.
    const int islands = 1 + variant % 2;
    for (int i = 0; i < islands; ++i) {
        const float side = (variant + i) % 2 ? 1.f : -1.f;
        const float x = -length * 0.4f + length * 0.8f * Spread(variant, 100 + i);
        const float z = side * (45 + 100 * Spread(variant, 110 + i));
        AddIsland(m, {x, 0, z}, 12 + 10 * Spread(variant, 120 + i), variant, i);
    }
    AddShore(m, -1, length, variant);
    AddShore(m, 1, length, variant);
    return m;
}

} // namespace kerbside
