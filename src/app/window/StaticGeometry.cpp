/*
 * Bakes the visible, opaque, static renderers into shared world-space vertex and index lists, cut
 * into ground tiles that each have an index range and bounds. Build() starts afresh, folds every
 * chosen renderer into a signature and groups it by tile, then AppendRenderer() transforms its
 * mesh. Positions and tints are baked in, so a later change to a renderer shows only after another
 * Build().
 */
#include "app/window/StaticGeometry.hpp"

#include "app/window/Matrix4.hpp"
#include "core/Engine.hpp"
#include "core/MeshRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

namespace kerbside {
namespace {

std::uint64_t HashIn(std::uint64_t h, std::uint64_t value) {
    // FNV-1a over the eight bytes of the value.
    for (int i = 0; i < 8; ++i) {
        // Taken low byte first by shifting, so the result does not depend on the machine's byte
        // order; the product wraps modulo 2^64.
        h ^= (value >> (i * 8)) & 0xffu;
        h *= 1099511628211ull;
    }
    return h;
}

// Returns 64 bits so that callers can shift the value by 32 and pack two floats into one word.
std::uint64_t FloatBits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

std::uint8_t ToByte(float v) {
    // Clamping comes first so a product above 1 stays at 255 instead of wrapping; 0.5 becomes 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

Vector3 Min(Vector3 a, Vector3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vector3 Max(Vector3 a, Vector3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

} // namespace

bool StaticGeometry::IsVisible(const MeshRenderer& renderer) {
    return renderer.enabled && !renderer.isDestroyPending() && renderer.mesh && !renderer.mesh->empty() &&
           renderer.tint.a > 0 && renderer.gameObject().activeInHierarchy();
}

bool StaticGeometry::IsBatched(const MeshRenderer& renderer) {
    return renderer.gameObject().isStatic && renderer.tint.a >= 1;
}

// A mesh is identified by its address, not its contents, and the transform by its version number.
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

    // Renderers grouped by the tile under their object; the map keeps tiles in a stable order.
    std::map<std::pair<int, int>, std::vector<const MeshRenderer*>> byTile;
    for (const auto& object : engine.objects()) {
        for (const auto& component : object->components()) {
            auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
            if (!renderer || !IsVisible(*renderer) || !IsBatched(*renderer))
                continue;
            // The hash depends on order, so the same renderers met in another order give another
            // signature.
            m_signature = Mix(m_signature, *renderer);
            Vector3 p = renderer->transform().position();
            // Floor rather than truncation: half a tile either side of zero gives tiles -1 and 0,
            // where truncation would merge both into 0.
            auto key = std::make_pair(static_cast<int>(std::floor(p.x / kTileSize)),
                                      static_cast<int>(std::floor(p.z / kTileSize)));
            byTile[key].push_back(renderer);
        }
    }

    bool first = true;
    for (auto& [key, renderers] : byTile) {
        Tile tile;
        tile.firstIndex = static_cast<std::uint32_t>(m_indices.size());
        // Inverted bounds, so the first vertex replaces both corners. They come from vertices, not
        // the grid, because a mesh may reach beyond its object's tile.
        tile.min = Vector3{1e30f, 1e30f, 1e30f};
        tile.max = -tile.min;
        for (const MeshRenderer* renderer : renderers)
            AppendRenderer(*renderer, tile);
        tile.indexCount = static_cast<std::uint32_t>(m_indices.size()) - tile.firstIndex;
        // A tile left without triangles is kept out of both the list and the overall bounds.
        if (tile.indexCount == 0)
            continue;
        m_min = first ? tile.min : Min(m_min, tile.min);
        m_max = first ? tile.max : Max(m_max, tile.max);
        first = false;
        m_tiles.push_back(tile);
    }
    if (first)
        m_min = m_max = Vector3::zero();
    return m_signature;
}

void StaticGeometry::AppendRenderer(const MeshRenderer& renderer, Tile& tile) {
    const Mesh& mesh = *renderer.mesh;
    Matrix4 world = Matrix4::World(renderer.transform());
    float normalMatrix[9];
    world.NormalMatrix(normalMatrix);
    // Mesh indices count from 0, so they are shifted by the vertices already stored: after 100
    // vertices, index 3 becomes 103.
    auto base = static_cast<std::uint32_t>(m_vertices.size());
    const Color tint = renderer.tint;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vector3 p = world.MultiplyPoint(mesh.vertices[i]);
        // Meshes may have fewer normals or colours than vertices; the rest get an upward normal
        // and white.
        Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
        // The matrix is stored by columns, so a row reads entries 0, 3, 6. Scaling can change the
        // length, hence the normalising.
        Vector3 wn = Vector3{normalMatrix[0] * n.x + normalMatrix[3] * n.y + normalMatrix[6] * n.z,
                             normalMatrix[1] * n.x + normalMatrix[4] * n.y + normalMatrix[7] * n.z,
                             normalMatrix[2] * n.x + normalMatrix[5] * n.y + normalMatrix[8] * n.z}
                         .normalized();
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        RenderVertex v{};
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        v.normal[0] = wn.x, v.normal[1] = wn.y, v.normal[2] = wn.z;
        v.color[0] = ToByte(c.r * tint.r), v.color[1] = ToByte(c.g * tint.g);
        v.color[2] = ToByte(c.b * tint.b), v.color[3] = ToByte(c.a * tint.a);
        v.unlit = renderer.unlit ? 255 : 0;
        m_vertices.push_back(v);
        tile.min = Min(tile.min, p);
        tile.max = Max(tile.max, p);
    }
    // A triangle that points past the vertices is dropped whole rather than drawn torn.
    const auto vertexCount = static_cast<std::uint32_t>(mesh.vertices.size());
    // Written as t + 2 < size, the test skips a leftover one or two indices and cannot underflow
    // on an empty list.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        // Checked before the shift, since a bad index plus the base could land on another
        // renderer's vertices.
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
            continue;
        m_indices.insert(m_indices.end(), {base + a, base + b, base + c});
    }
}

} // namespace kerbside
