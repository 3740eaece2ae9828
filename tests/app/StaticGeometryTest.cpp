/*
 * Sets up small scenes in an Engine, lets StaticGeometry merge them into one list of vertices and
 * indices, and checks the result: which meshes are taken in, the colours baked into them, the cut
 * into tiles and the order of triangles within a tile. Build also returns a signature, which is
 * compared with one worked out from the live scene to tell whether the batch is still current.
 * Within a tile, two counts mark nested parts from its start: the coarse part first, then
 * everything that casts a shadow, then the rest.
 */
#include "render/StaticGeometry.hpp"

#include "core/Engine.hpp"
#include "core/MeshFactory.hpp"
#include "core/MeshRenderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kerbside {
namespace {

class StaticGeometryTest : public testing::Test {
  protected:
    // Adds a box 2 units a side, centred on `position`, so it reaches 1 unit each way from there.
    MeshRenderer& AddBox(const char* name, Vector3 position, bool isStatic, Color color = Color::White()) {
        SceneObject& o = engine.CreateObject(name);
        o.isStatic = isStatic;
        o.transform().SetPosition(position);
        return o.AddComponent<MeshRenderer>(std::make_shared<const Mesh>(MeshFactory::Box({2, 2, 2}, color)));
    }
    // Works out the signature from the scene as it stands, without building. It begins at the
    // empty value and mixes in each renderer that is both visible and batched, in the engine's
    // order. The filter has to agree with the one Build uses, or the two would differ for an
    // unchanged scene.
    static std::uint64_t SignatureOf(const Engine& engine) {
        std::uint64_t s = StaticGeometry::kEmptySignature;
        for (const auto& o : engine.objects())
            for (const auto& c : o->components())
                if (auto* r = dynamic_cast<MeshRenderer*>(c.get());
                    r && StaticGeometry::IsVisible(*r) && StaticGeometry::IsBatched(*r))
                    s = StaticGeometry::Mix(s, *r);
        return s;
    }

    Engine engine;
    // Taken from the factory, so the tests hold however many vertices it gives a box.
    const size_t boxVertices = MeshFactory::Box({2, 2, 2}, Color::White()).vertices.size();
};

TEST_F(StaticGeometryTest, MergesOnlyVisibleStaticMeshesInWorldSpace) {
    AddBox("kerb", {10, 1, 20}, true);
    AddBox("house", {-5, 1, 3}, true);
    AddBox("car", {0, 1, 0}, false);
    AddBox("hidden barrier", {0, 1, 50}, true).gameObject().SetActive(false);
    AddBox("switched-off sign", {0, 1, 60}, true).enabled = false;

    StaticGeometry geometry;
    geometry.Build(engine);
    EXPECT_EQ(geometry.vertices().size(), 2 * boxVertices);
    // A box has 6 faces of 2 triangles, which makes 36 indices; only the kerb and the house count.
    EXPECT_EQ(geometry.indices().size(), 2 * 36u);
    // World positions: the house reaches from -5 down to -6 in x, the kerb from 10 up to 11, and
    // in z from 20 up to 21.
    EXPECT_NEAR(geometry.boundsMin().x, -6, 1e-4f);
    EXPECT_NEAR(geometry.boundsMax().x, 11, 1e-4f);
    EXPECT_NEAR(geometry.boundsMax().z, 21, 1e-4f);
    for (std::uint32_t i : geometry.indices())
        ASSERT_LT(i, geometry.vertices().size());
}

TEST_F(StaticGeometryTest, TintIsBakedIntoTheVertexColours) {
    MeshRenderer& r = AddBox("wall", {}, true, {1, 1, 1, 1});
    r.tint = {1, 0.5f, 0, 1};
    // Unlit meshes get no shade from the ground, so the colour below is the tint times white and
    // nothing else.
    r.unlit = true;
    StaticGeometry geometry;
    geometry.Build(engine);
    ASSERT_FALSE(geometry.vertices().empty());
    const RenderVertex& v = geometry.vertices().front();
    EXPECT_EQ(v.color[0], 255);
    // Half of 255 is 127.5, so either rounding is accepted.
    EXPECT_NEAR(v.color[1], 128, 1);
    EXPECT_EQ(v.color[2], 0);
    EXPECT_EQ(v.unlit, 255);
}

// A tall box standing on the street: its sides are darker at their foot than at their top, its top
// (open to the sky) keeps its colour, and a glowing box is left as it is.
TEST_F(StaticGeometryTest, ShadeIsBakedAtTheFootOfWallsNotOnFacesOpenToTheSky) {
    SceneObject& o = engine.CreateObject("pillar");
    o.isStatic = true;
    // Half of its height of 8, so the foot stands at 0 and the top is at 8.
    o.transform().SetPosition({0, 4, 0});
    o.AddComponent<MeshRenderer>(std::make_shared<const Mesh>(MeshFactory::Box({2, 8, 2}, Color::White())));
    AddBox("lamp", {20, 1, 0}, true).unlit = true;
    StaticGeometry geometry;
    geometry.Build(engine);
    int footMax = 0, topOfWallsMin = 255, roofMin = 255, lampMin = 255;
    // Sorts the vertices into groups by place and normal: the lamp begins at x = 19 while the
    // pillar ends at 1, so 10 parts them. The pillar's underside is in no group. The darkest
    // vertex of each group is kept, except at the foot, where even the brightest has to be in
    // shade.
    for (const RenderVertex& v : geometry.vertices()) {
        const bool lamp = v.position[0] > 10, upward = v.normal[1] > 0.9f,
                   wall = std::abs(v.normal[1]) < 0.1f;
        if (lamp)
            lampMin = std::min<int>(lampMin, v.color[0]);
        else if (upward)
            roofMin = std::min<int>(roofMin, v.color[0]);
        else if (wall && v.position[1] < 0.01f)
            footMax = std::max<int>(footMax, v.color[0]);
        else if (wall)
            topOfWallsMin = std::min<int>(topOfWallsMin, v.color[0]);
    }
    EXPECT_LT(footMax, 200) << "the foot of the walls lies in the street's shade";
    EXPECT_EQ(topOfWallsMin, 255) << "8 m up the walls are clear of it";
    EXPECT_EQ(roofMin, 255);
    EXPECT_EQ(lampMin, 255);
    // The first argument is the height and the second how far the face is turned up. A wall is
    // darker at 0.5 than at 2, and a face turned straight up keeps its full colour even at height
    // 0.
    EXPECT_LT(StaticGeometry::GroundOcclusion(0.5f, 0), StaticGeometry::GroundOcclusion(2, 0));
    EXPECT_EQ(StaticGeometry::GroundOcclusion(0, 1), 1.f);
}

TEST_F(StaticGeometryTest, SeeThroughStaticMeshIsLeftToTheDynamicPass) {
    // Static, but half transparent through its tint alone. It is the only object, so leaving it
    // out leaves the batch empty.
    AddBox("glass", {}, true).tint = {1, 1, 1, 0.5f};
    StaticGeometry geometry;
    geometry.Build(engine);
    EXPECT_TRUE(geometry.empty());
}

TEST_F(StaticGeometryTest, FarApartMeshesFallInSeparateTiles) {
    AddBox("here", {10, 0, 10}, true);
    AddBox("next door", {20, 0, 12}, true);
    // Exactly three tiles along from "here", so it cannot share a tile with it whatever the tile
    // size is.
    AddBox("across town", {10 + 3 * StaticGeometry::kTileSize, 0, 10}, true);
    StaticGeometry geometry;
    geometry.Build(engine);
    ASSERT_EQ(geometry.tiles().size(), 2u);
    std::uint32_t covered = 0;
    for (const auto& tile : geometry.tiles())
        covered += tile.indexCount;
    // The tiles' counts add up to the whole list, so no triangle is dropped or counted twice in
    // the sum.
    EXPECT_EQ(covered, geometry.indices().size());
}

// The city's streets and buildings each come as one mesh over the whole map: its triangles are
// still cut into tiles, so what is out of view can be skipped.
TEST_F(StaticGeometryTest, OneMeshSpreadOverTheMapIsCutIntoTiles) {
    Mesh spread;
    const float far = 3 * StaticGeometry::kTileSize;
    spread.Append(MeshFactory::Box({2, 2, 2}, Color::White()), {10, 1, 10});
    spread.Append(MeshFactory::Box({2, 2, 2}, Color::White()), {10 + far, 1, 10});
    SceneObject& o = engine.CreateObject("streets");
    o.isStatic = true;
    o.AddComponent<MeshRenderer>(std::make_shared<const Mesh>(spread));
    StaticGeometry geometry;
    geometry.Build(engine);
    ASSERT_EQ(geometry.tiles().size(), 2u);
    for (const auto& tile : geometry.tiles()) {
        EXPECT_EQ(tile.indexCount, spread.indices.size() / 2);
        // The bounds follow the triangles and not the tile's square: a box is 2 wide, with a
        // little room for rounding.
        EXPECT_LT(tile.max.x - tile.min.x, 2.01f) << "each tile holds just its own box";
    }
    // Cutting into tiles only regroups the indices; the vertices stay in one shared list.
    EXPECT_EQ(geometry.vertices().size(), spread.vertices.size()) << "corners are not copied";
}

TEST_F(StaticGeometryTest, SignatureChangesWhenTheStaticSetChanges) {
    AddBox("kerb", {10, 1, 20}, true);
    MeshRenderer& barrier = AddBox("barrier", {0, 1, 50}, true);
    StaticGeometry geometry;
    std::uint64_t built = geometry.Build(engine);
    EXPECT_EQ(SignatureOf(engine), built);

    AddBox("car", {0, 1, 0}, false);
    EXPECT_EQ(SignatureOf(engine), built) << "a moving object does not touch the batch";

    barrier.gameObject().SetActive(false);
    EXPECT_NE(SignatureOf(engine), built) << "a district barrier taken away";
    barrier.gameObject().SetActive(true);
    // The signature depends on the present state and not on how it came about, so showing the
    // barrier again brings back the old value and needs no new build.
    EXPECT_EQ(SignatureOf(engine), built);
    barrier.transform().SetPosition({0, 1, 55});
    EXPECT_NE(SignatureOf(engine), built);
}

// One tile of street: a road slab, a marking strip painted on it, a kerb and a house. Each triangle of
// the tile, in the order it is drawn, with what it is.
class StaticTileOrderTest : public StaticGeometryTest {
  protected:
    // One triangle, reduced to what the order depends on. `up` is about 1 for a roof or road, 0
    // for a wall and -1 for an underside.
    struct Drawn {
        float up;     // the face's normal, upwards
        float top;    // its highest corner
        float bottom; // its lowest corner
    };
    void AddSlab(const char* name, Vector3 centre, Vector3 size) {
        SceneObject& o = engine.CreateObject(name);
        o.isStatic = true;
        o.transform().SetPosition(centre);
        o.AddComponent<MeshRenderer>(std::make_shared<const Mesh>(MeshFactory::Box(size, Color::White())));
    }
    // Builds the scene and fills `drawn` from its only tile, so a test has to call this before it
    // reads `tile` or `drawn`. All four parts lie between 0 and 20 in x and z, which keeps them in
    // one tile.
    void BuildStreet() {
        // The centre lies half the thickness below the ground, so the road's top is at 0 and its
        // underside at -0.05. The other parts are raised by half their height and stand on 0.
        AddSlab("road", {10, -0.025f, 10}, {20, 0.05f, 20});
        AddSlab("marking", {10, 0.01f, 10}, {0.14f, 0.02f, 12});
        AddSlab("kerb", {4, 0.075f, 10}, {0.2f, 0.15f, 16});
        AddSlab("house", {15, 5, 15}, {8, 10, 8});
        geometry.Build(engine);
        ASSERT_EQ(geometry.tiles().size(), 1u);
        tile = geometry.tiles().front();
        // Three indices make a triangle, taken from the tile's first index on. Entry t of `drawn`
        // therefore begins t * 3 indices into the tile, which is how the tests compare it with the
        // tile's counts.
        for (std::uint32_t i = tile.firstIndex; i + 2 < tile.firstIndex + tile.indexCount; i += 3) {
            // Starts from limits beyond any height in the street, so the first corner replaces
            // both.
            Drawn d{0, -1e9f, 1e9f};
            for (std::uint32_t k = 0; k < 3; ++k) {
                const RenderVertex& v = geometry.vertices()[geometry.indices()[i + k]];
                d.up += v.normal[1] / 3;
                d.top = std::max(d.top, v.position[1]);
                d.bottom = std::min(d.bottom, v.position[1]);
            }
            drawn.push_back(d);
        }
    }
    StaticGeometry geometry;
    StaticGeometry::Tile tile;
    std::vector<Drawn> drawn;
};

TEST_F(StaticTileOrderTest, EveryTriangleIsKeptAndTheCountsNestInOrder) {
    BuildStreet();
    // Four boxes of 36 indices, 144 in all, with the undersides included.
    EXPECT_EQ(tile.indexCount, 4 * 36u);
    EXPECT_LE(tile.coarseIndexCount, tile.casterIndexCount);
    EXPECT_LE(tile.casterIndexCount, tile.indexCount);
    EXPECT_GT(tile.coarseIndexCount, 0u);
    // A count that did not divide by 3 would cut a triangle in two.
    EXPECT_EQ(tile.coarseIndexCount % 3, 0u);
    EXPECT_EQ(tile.casterIndexCount % 3, 0u);
}

// Upper layers are drawn before what they cover: the marking before the road under it, the house's
// roof before the road; and walls before faces turned up within each part.
TEST_F(StaticTileOrderTest, FacesTurnedUpFollowTheWallsFromTheHighestDown) {
    BuildStreet();
    // The coarse part and the detail after it are each sorted on their own, so the checks start
    // anew for each. In the first the roof at 10 comes before the road at 0, and in the second the
    // kerb at 0.15 before the marking at 0.02.
    for (std::uint32_t end : {tile.coarseIndexCount, tile.casterIndexCount}) {
        const std::uint32_t begin = end == tile.coarseIndexCount ? 0 : tile.coarseIndexCount;
        bool seenUp = false;
        float lastTop = 1e9f;
        for (std::uint32_t t = begin / 3; t < end / 3; ++t) {
            const bool up = drawn[t].up > 0.7f;
            EXPECT_FALSE(seenUp && !up) << "a wall after a face turned up, triangle " << t;
            if (up) {
                // Equal heights are allowed, as the two triangles of one top face share theirs.
                EXPECT_LE(drawn[t].top, lastTop + 1e-4f) << "triangle " << t;
                lastTop = drawn[t].top;
            }
            seenUp = seenUp || up;
        }
    }
}

// What is drawn for a tile seen from far off, and what the sun's view draws.
TEST_F(StaticTileOrderTest, FarTilesLeaveOutThinPartsAndTheSunLeavesOutUndersides) {
    BuildStreet();
    struct Case {
        const char* what;
        float top;
        bool inCoarse, inCasters;
    };
    // Told apart by the height of their top faces: road 0, marking 0.02, kerb 0.15, roof 10.
    const Case cases[] = {
        {"road", 0.f, true, true},
        {"marking", 0.02f, false, true},
        {"kerb", 0.15f, false, true},
        {"roof", 10.f, true, true},
    };
    for (const Case& c : cases) {
        int found = 0;
        for (std::uint32_t t = 0; t < drawn.size(); ++t) {
            if (drawn[t].up < 0.7f || std::abs(drawn[t].top - c.top) > 1e-3f)
                continue;
            ++found;
            EXPECT_EQ(t * 3 < tile.coarseIndexCount, c.inCoarse) << c.what;
            EXPECT_EQ(t * 3 < tile.casterIndexCount, c.inCasters) << c.what;
        }
        // The top of a box is two triangles. Without this count, a part that was never found would
        // pass unnoticed.
        EXPECT_EQ(found, 2) << c.what;
    }
    // Faces turned down at street level come after every caster; the house's walls are casters.
    for (std::uint32_t t = 0; t < drawn.size(); ++t) {
        // Takes in the undersides of all four parts, the house's at height 0 among them. The
        // comparison works both ways: each underside lies past the casters, and nothing else does.
        const bool underside = drawn[t].up < -0.7f && drawn[t].top < 0.2f;
        EXPECT_EQ(t * 3 >= tile.casterIndexCount, underside) << "triangle " << t;
    }
}

TEST_F(StaticTileOrderTest, TheSunsViewDrawsDetailOnlyForTilesNearTheMiddleOfItsMap) {
    BuildStreet();
    // If the two counts were equal, the cases below could not tell which one was returned.
    ASSERT_LT(tile.coarseIndexCount, tile.casterIndexCount);
    struct Case {
        const char* what;
        Vector3 focus;
        bool withDetail;
    };
    // The street's tile spans x and z from 0 to 20.
    const float edge = StaticGeometry::kShadowDetailDistance;
    const Case cases[] = {
        {"inside the tile", {10, 0, 10}, true},
        {"just within reach of its side", {20 + edge - 1, 0, 10}, true},
        {"just out of reach of its side", {20 + edge + 1, 0, 10}, false},
        {"out of reach of its corner, though within on each axis", {-edge * 0.8f, 0, -edge * 0.8f}, false},
        {"high above it", {10, edge + 11, 10}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StaticGeometry::ShadowIndexCount(tile, c.focus),
                  c.withDetail ? tile.casterIndexCount : tile.coarseIndexCount)
            << c.what;
}

} // namespace
} // namespace kerbside
