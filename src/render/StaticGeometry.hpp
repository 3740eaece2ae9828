#pragma once

#include "core/Vector3.hpp"
#include "render/RenderVertex.hpp"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace kerbside {

class Engine;
class MeshRenderer;

// Every mesh on a static object merged, in world space, into one vertex and index array, its
// triangles cut into square tiles of the ground so the renderer can skip the tiles out of view. The whole
// city then draws in a few calls. Rebuilt when the set of static meshes changes (a barrier hidden).
// Within a tile the broad faces come before the small and thin ones, and in each part the walls come
// first and the faces turned up follow from the highest down (roofs, markings, then the road and the
// ground under them), so the depth test spares shading the layers the upper ones cover.
class StaticGeometry {
  public:
    struct Tile {
        Vector3 min, max;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        // The first this many indices are what can throw a shadow; the rest are undersides at street
        // level (of roads, pavements, markings), which the sun's view would draw for nothing.
        std::uint32_t casterIndexCount = 0;
        // The first this many are the tile's broad faces, enough for it seen from far off: thin
        // strips and small bits (kerbs, markings, cornices, vents) follow them.
        std::uint32_t coarseIndexCount = 0;
    };
    // Tiles farther than this from the eye (metres, to their nearest point) are drawn coarse.
    static constexpr float kDetailDistance = 80;
    // Tiles farther than this (metres, to their nearest point) from the middle of the sun's map
    // throw the shadows of their broad faces only: past the car's own streets a cornice's or a
    // kerb's shadow is a texel or two of the map, not worth drawing its triangles again.
    static constexpr float kShadowDetailDistance = 40;
    static constexpr float kTileSize = 80;

    // Whether the renderer draws this one from the batch (it is static, visible and opaque) rather
    // than on its own.
    static bool IsBatched(const MeshRenderer& renderer);
    // Whether it is drawn at all this frame.
    static bool IsVisible(const MeshRenderer& renderer);
    // Folds one batched renderer into a signature of the set; equal sets give equal signatures.
    static std::uint64_t Mix(std::uint64_t signature, const MeshRenderer& renderer);
    static constexpr std::uint64_t kEmptySignature = 1469598103934665603ull;
    // The share of the sky's light a static surface gets at this height above the ground (metres),
    // baked into its corners' colour as the batch is built: walls, kerbs and posts darken towards
    // the street they stand on; faces turned up (roads, roofs) see the open sky.
    static float GroundOcclusion(float height, float normalUp);

    // How many of the tile's first indices the sun's view draws, with its map centred on `focus`.
    static std::uint32_t ShadowIndexCount(const Tile& tile, Vector3 focus);

    // Collects every batched renderer of the engine; returns the signature of what was built.
    std::uint64_t Build(const Engine& engine);

    const std::vector<RenderVertex>& vertices() const { return m_vertices; }
    const std::vector<std::uint32_t>& indices() const { return m_indices; }
    const std::vector<Tile>& tiles() const { return m_tiles; }
    std::uint64_t signature() const { return m_signature; }
    bool empty() const { return m_indices.empty(); }
    // Bounds of all static geometry (the overview when there is no camera and no car).
    Vector3 boundsMin() const { return m_min; }
    Vector3 boundsMax() const { return m_max; }

  private:
    struct TileBuilder {
        std::vector<RenderVertex> vertices;
        std::vector<std::uint32_t> indices;
        Vector3 min, max;
    };
    static void AppendRenderer(const MeshRenderer& renderer,
                               std::map<std::pair<int, int>, TileBuilder>& byTile);
    // Puts a tile's triangles in the order they are best drawn in and notes where its coarse and
    // its shadow-throwing parts end.
    static void OrderForDrawing(TileBuilder& tile, Tile& counts);

    std::vector<RenderVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::vector<Tile> m_tiles;
    std::uint64_t m_signature = 0;
    Vector3 m_min, m_max;
};

} // namespace kerbside
