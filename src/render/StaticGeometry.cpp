/*
 * Merges the meshes of static objects into one world-space vertex and index array, cut into tiles
 * of the ground. Build walks the engine's objects; AppendRenderer moves each mesh into world space
 * and deals its triangles out to tile builders; OrderForDrawing then sorts each tile before it is
 * laid behind the last in the shared arrays. The order inside a tile is what lets its counts serve
 * as prefixes of its index range. The signature is folded from the same renderers along the way,
 * so a caller can tell when the batch has gone out of date.
 */
#include "render/StaticGeometry.hpp"

#include "core/Engine.hpp"
#include "core/MeshRenderer.hpp"
#include "render/Matrix4.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

namespace kerbside {
namespace {

// The bytes are taken by shifting, lowest first, so the result does not hang on the machine's byte
// order; the unsigned multiplication is meant to wrap.
std::uint64_t HashIn(std::uint64_t h, std::uint64_t value) {
    // FNV-1a over the eight bytes of the value.
    for (int i = 0; i < 8; ++i) {
        h ^= (value >> (i * 8)) & 0xffu;
        h *= 1099511628211ull;
    }
    return h;
}

// Hashes the exact bit pattern, so the smallest change of a value counts. The result is widened to
// 64 bits so that Mix can shift a second float into the upper half.
std::uint64_t FloatBits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

Vector3 Min(Vector3 a, Vector3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vector3 Max(Vector3 a, Vector3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// Faces turned this far up or down count as lying flat.
constexpr float kFlat = 0.7f;
// Undersides lower than this (metres) have nothing under them to shade.
constexpr float kStreetLevel = 0.2f;
// Triangles narrower than this (metres, across their longest edge) or smaller (square metres) are
// detail, left out of tiles seen from far off: there they would be a pixel or less.
constexpr float kDetailWidth = 0.35f;
constexpr float kDetailArea = 0.3f;

Vector3 PositionOf(const RenderVertex& v) {
    return {v.position[0], v.position[1], v.position[2]};
}

// The width is the height over the longest edge, twice the area divided by that edge. Half of a 10
// by 0.2 m strip has an area of 1, which passes the first test, but a width of about 0.2, so it is
// detail.
bool IsDetail(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c) {
    const Vector3 pa = PositionOf(a), pb = PositionOf(b), pc = PositionOf(c);
    const float area = Vector3::Cross(pb - pa, pc - pa).magnitude() * 0.5f;
    const float longest = std::max({(pb - pa).magnitude(), (pc - pb).magnitude(), (pa - pc).magnitude()});
    return area < kDetailArea || (longest > 0 && 2 * area / longest < kDetailWidth);
}

// Darkest at the foot of a wall, clear of the street's shade this high up.
constexpr float kOccludedAtFoot = 0.66f;
constexpr float kClearHeight = 3.2f;

} // namespace

// A smoothstep between foot and clear height: 1.6 m up gives t = 0.5 and 0.66 + 0.34 * 0.5 = 0.83.
// Heights below zero count as the foot.
float StaticGeometry::GroundOcclusion(float height, float normalUp) {
    if (normalUp > 0.7f)
        return 1;
    const float t = std::clamp(height / kClearHeight, 0.f, 1.f);
    return kOccludedAtFoot + (1 - kOccludedAtFoot) * t * t * (3 - 2 * t);
}

std::uint32_t StaticGeometry::ShadowIndexCount(const Tile& tile, Vector3 focus) {
    // Clamping the focus to the box gives the box's nearest point, or the focus itself when it
    // lies inside, which makes the distance zero.
    const Vector3 nearest{std::clamp(focus.x, tile.min.x, tile.max.x),
                          std::clamp(focus.y, tile.min.y, tile.max.y),
                          std::clamp(focus.z, tile.min.z, tile.max.z)};
    const bool near = (nearest - focus).sqrMagnitude() <= kShadowDetailDistance * kShadowDetailDistance;
    return near ? tile.casterIndexCount : tile.coarseIndexCount;
}

bool StaticGeometry::IsVisible(const MeshRenderer& renderer) {
    return renderer.enabled && !renderer.isDestroyPending() && renderer.mesh && !renderer.mesh->empty() &&
           renderer.tint.a > 0 && renderer.gameObject().activeInHierarchy();
}

// Looks at the static flag and the opacity alone; callers test IsVisible first.
bool StaticGeometry::IsBatched(const MeshRenderer& renderer) {
    return renderer.gameObject().isStatic && renderer.tint.a >= 1;
}

// The fold depends on order, so whoever compares signatures must visit the renderers in the order
// Build does. The mesh goes in by address, not by content, and a move shows through the
// transform's version.
std::uint64_t StaticGeometry::Mix(std::uint64_t h, const MeshRenderer& r) {
    h = HashIn(h, reinterpret_cast<std::uintptr_t>(&r));
    h = HashIn(h, reinterpret_cast<std::uintptr_t>(r.mesh.get()));
    h = HashIn(h, FloatBits(r.tint.r) | FloatBits(r.tint.g) << 32);
    h = HashIn(h, FloatBits(r.tint.b) | std::uint64_t{r.unlit} << 32);
    return HashIn(h, r.transform().version());
}

std::uint64_t StaticGeometry::Build(const Engine& engine) {
    m_vertices.clear();
    m_indices.clear();
    m_tiles.clear();
    m_signature = kEmptySignature;

    // Triangles grouped by the tile under their middle, so that a mesh spread over the whole city
    // (its streets, its buildings) is culled tile by tile; the map keeps tiles in a stable order.
    std::map<std::pair<int, int>, TileBuilder> byTile;
    for (const auto& object : engine.objects()) {
        for (const auto& component : object->components()) {
            auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
            if (!renderer || !IsVisible(*renderer) || !IsBatched(*renderer))
                continue;
            m_signature = Mix(m_signature, *renderer);
            AppendRenderer(*renderer, byTile);
        }
    }

    bool first = true;
    for (auto& [key, built] : byTile) {
        if (built.indices.empty())
            continue;
        Tile tile;
        tile.firstIndex = static_cast<std::uint32_t>(m_indices.size());
        tile.indexCount = static_cast<std::uint32_t>(built.indices.size());
        OrderForDrawing(built, tile);
        tile.min = built.min;
        tile.max = built.max;
        // A builder's indices count from its own first vertex: after 100 vertices of earlier
        // tiles, its index 3 becomes 103.
        auto base = static_cast<std::uint32_t>(m_vertices.size());
        m_vertices.insert(m_vertices.end(), built.vertices.begin(), built.vertices.end());
        for (std::uint32_t i : built.indices)
            m_indices.push_back(base + i);
        // The first tile replaces the bounds instead of widening them, or those of an earlier
        // build would linger.
        m_min = first ? tile.min : Min(m_min, tile.min);
        m_max = first ? tile.max : Max(m_max, tile.max);
        first = false;
        m_tiles.push_back(tile);
    }
    if (first)
        m_min = m_max = Vector3::zero();
    return m_signature;
}

void StaticGeometry::OrderForDrawing(TileBuilder& tile, Tile& counts) {
    // Broad faces, then detail, then undersides at street level; walls before faces turned up.
    enum Part { kBroad, kDetail, kUnderside };
    struct Triangle {
        Part part;
        bool facesUp;
        float height; // of the highest corner
        std::uint32_t first;
    };
    std::vector<Triangle> triangles;
    triangles.reserve(tile.indices.size() / 3);
    for (std::uint32_t t = 0; t + 2 < tile.indices.size(); t += 3) {
        const RenderVertex& a = tile.vertices[tile.indices[t]];
        const RenderVertex& b = tile.vertices[tile.indices[t + 1]];
        const RenderVertex& c = tile.vertices[tile.indices[t + 2]];
        const float up = (a.normal[1] + b.normal[1] + c.normal[1]) / 3;
        const float height = std::max({a.position[1], b.position[1], c.position[1]});
        // The underside test comes first, so a small face under a kerb lands with the undersides
        // and stays out of the shadow casters.
        const Part part = up < -kFlat && height < kStreetLevel ? kUnderside
                          : IsDetail(a, b, c)                  ? kDetail
                                                               : kBroad;
        triangles.push_back({part, up > kFlat, height, t});
    }
    // Heights are compared only between faces turned up. Walls of the same part tie, and the
    // stable sort leaves them in the order they were appended.
    std::stable_sort(triangles.begin(), triangles.end(), [](const Triangle& x, const Triangle& y) {
        if (x.part != y.part)
            return x.part < y.part;
        if (x.facesUp != y.facesUp)
            return y.facesUp;
        return x.facesUp && x.height > y.height;
    });
    std::vector<std::uint32_t> ordered;
    ordered.reserve(tile.indices.size());
    // Both counts are prefixes of the sorted indices, the coarse one inside the caster one: 10
    // broad, 4 detail and 2 underside triangles give 30 and 42 out of 48.
    counts.coarseIndexCount = counts.casterIndexCount = 0;
    for (const Triangle& triangle : triangles) {
        for (std::uint32_t i = 0; i < 3; ++i)
            ordered.push_back(tile.indices[triangle.first + i]);
        if (triangle.part == kBroad)
            counts.coarseIndexCount += 3;
        if (triangle.part != kUnderside)
            counts.casterIndexCount += 3;
    }
    tile.indices = std::move(ordered);
}

// Dereferences the mesh unchecked, which relies on Build having passed the renderer through
// IsVisible.
void StaticGeometry::AppendRenderer(const MeshRenderer& renderer,
                                    std::map<std::pair<int, int>, TileBuilder>& byTile) {
    const Mesh& mesh = *renderer.mesh;
    Matrix4 world = Matrix4::World(renderer.transform());
    float normalMatrix[9];
    world.NormalMatrix(normalMatrix);
    const Color tint = renderer.tint;
    std::vector<RenderVertex> moved(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vector3 p = world.MultiplyPoint(mesh.vertices[i]);
        // A vertex without a normal counts as facing up, so it also escapes the darkening near the
        // ground; one without a colour takes the plain tint.
        Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
        Vector3 wn = Vector3{normalMatrix[0] * n.x + normalMatrix[3] * n.y + normalMatrix[6] * n.z,
                             normalMatrix[1] * n.x + normalMatrix[4] * n.y + normalMatrix[7] * n.z,
                             normalMatrix[2] * n.x + normalMatrix[5] * n.y + normalMatrix[8] * n.z}
                         .normalized();
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        // Glowing surfaces are their own light.
        const float occlusion = renderer.unlit ? 1.f : GroundOcclusion(p.y, wn.y);
        RenderVertex& v = moved[i];
        v = RenderVertex{};
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        v.normal[0] = wn.x, v.normal[1] = wn.y, v.normal[2] = wn.z;
        v.color[0] = ToByte(c.r * tint.r * occlusion), v.color[1] = ToByte(c.g * tint.g * occlusion);
        v.color[2] = ToByte(c.b * tint.b * occlusion), v.color[3] = ToByte(c.a * tint.a);
        v.unlit = renderer.unlit ? 255 : 0;
        if (i < mesh.surfaces.size()) {
            const Mesh::SurfaceMark& mark = mesh.surfaces[i];
            v.facade[0] = mark.style, v.facade[1] = mark.across, v.facade[2] = mark.up;
        }
    }
    // Where each vertex went last (tile and place there): shared corners stay shared within a tile.
    constexpr std::uint32_t kNowhere = 0xffffffffu;
    // Only the last tile is remembered, so a corner going from one tile to another and back is
    // stored twice in the first, which costs memory but draws the same. The pointers hold because
    // inserting into a std::map does not move its entries.
    std::vector<TileBuilder*> placedIn(mesh.vertices.size(), nullptr);
    std::vector<std::uint32_t> placedAt(mesh.vertices.size(), kNowhere);
    // A triangle that points past the vertices is dropped whole rather than drawn torn.
    const auto vertexCount = static_cast<std::uint32_t>(mesh.vertices.size());
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t corners[] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        if (corners[0] >= vertexCount || corners[1] >= vertexCount || corners[2] >= vertexCount)
            continue;
        float x = 0, z = 0;
        for (std::uint32_t c : corners) {
            x += moved[c].position[0] / 3;
            z += moved[c].position[2] / 3;
        }
        // Rounds down rather than towards zero: x = -10 gives tile -1, where a plain cast would
        // put it in tile 0 with x = 10.
        TileBuilder& tile = byTile[{static_cast<int>(std::floor(x / kTileSize)),
                                    static_cast<int>(std::floor(z / kTileSize))}];
        for (std::uint32_t c : corners) {
            if (placedIn[c] != &tile) {
                placedIn[c] = &tile;
                placedAt[c] = static_cast<std::uint32_t>(tile.vertices.size());
                tile.vertices.push_back(moved[c]);
                Vector3 p{moved[c].position[0], moved[c].position[1], moved[c].position[2]};
                bool empty = tile.vertices.size() == 1;
                // Bounds grow by whole corners while the tile is picked by the triangle's middle,
                // so they may reach past the tile's square; culling must use them, not the square.
                tile.min = empty ? p : Min(tile.min, p);
                tile.max = empty ? p : Max(tile.max, p);
            }
            tile.indices.push_back(placedAt[c]);
        }
    }
}

} // namespace kerbside
