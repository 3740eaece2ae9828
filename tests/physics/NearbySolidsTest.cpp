/*
 * Checks that a ray cast through the solids NearbySolids gathered from a box gives the same hit,
 * bit for bit, as a cast through the whole collision world. Corner builds the crowded world,
 * WheelRays makes the rays, and LastNearest records what RayTest::Cast reports for either side.
 * For each ray the solids are gathered from the ray's own bounds before the cast. Equal slabs in
 * one place make the order of testing visible, because the last of equal hits wins. A second test
 * pins down which rays a gathered box covers and what a failed gather leaves behind.
 */
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "physics/NearbySolids.hpp"
#include "physics/RayTest.hpp"

#include <btBulletCollisionCommon.h>

namespace kerbside::test {
namespace {

// A crowded street corner in a bare collision world: kerbs and walls at angles, bollards, a
// bumpy mesh, and threes of equal slabs in the very same place (one of each three just moved, so
// that it stands in another part of the broadphase) where a ray hits all three at once.
struct Corner {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;

    Corner() {
        // Sleeping objects then keep their bounds untouched in the detection rounds below;
        // refreshing them would count as movement and stop them from settling.
        world.setForceUpdateAllAabbs(false);
        // The fixed seed repeats the same corner on every run of one build. Another compiler may
        // draw the numbers in another order, but both casts of a comparison share one corner.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-20, 20), tall(0.1f, 2.5f), turn(0, 3.1f);
        Put(Shape<btBoxShape>(btVector3(30, 0.5f, 30)), btVector3(0, -0.5f, 0), 0);
        for (int i = 0; i < 150; ++i)
            Put(Shape<btBoxShape>(btVector3(tall(random), tall(random) * 0.3f, tall(random))),
                btVector3(across(random), tall(random) * 0.2f, across(random)), turn(random));
        for (int i = 0; i < 40; ++i)
            Put(Shape<btSphereShape>(tall(random) * 0.4f), btVector3(across(random), 0.3f, across(random)),
                0);
        std::vector<btCollisionObject*> moved;
        // Twelve stacks stand at x = -18, -15 and so on to 15, all at z = 21. The slabs are 3
        // wide, so neighbouring stacks meet edge to edge, with their tops at y = 0.2.
        for (int i = 0; i < 12; ++i) {
            btCollisionShape& slab = Shape<btBoxShape>(btVector3(1.5f, 0.1f, 1.5f));
            btVector3 at(i * 3.0f - 18, 0.1f, 21);
            Put(slab, at, 0);
            Put(slab, at, 0);
            moved.push_back(&Put(slab, at, 0));
        }
        AddBumpyMesh();
        // What stays still settles into the broadphase's standing set; what moves leaves it.
        for (int i = 0; i < 3; ++i)
            world.performDiscreteCollisionDetection();
        // Setting the bounds again, even to the same values, takes a proxy out of the standing
        // tree and into the moving one. No detection round may follow, or the proxies would settle
        // back beside their twins.
        for (btCollisionObject* object : moved)
            world.updateSingleAabb(object);
    }
    ~Corner() {
        // Objects must leave the world before they are destroyed, as the world holds plain
        // pointers to them.
        for (auto& object : objects)
            world.removeCollisionObject(object.get());
    }

    bool IsMoved(const btCollisionObject& object) const {
        return static_cast<const btDbvtProxy*>(object.getBroadphaseHandle())->stage !=
               btDbvtBroadphase::STAGECOUNT;
    }
    // The vector owns the shape through a pointer, so the returned reference stays valid when the
    // vector grows.
    template <class Kind, class... Args> btCollisionShape& Shape(Args... args) {
        shapes.push_back(std::make_unique<Kind>(args...));
        return *shapes.back();
    }
    btCollisionObject& Put(btCollisionShape& shape, const btVector3& at, float turn) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), turn), at));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(object.get());
        objects.push_back(std::move(object));
        return *objects.back();
    }
    void AddBumpyMesh() {
        constexpr int kSide = 12;
        // 13 by 13 vertices reach from x = -26 to -14 and z = -6 to 6, with heights from 0 to 0.6
        // in steps of 0.15.
        for (int x = 0; x <= kSide; ++x)
            for (int z = 0; z <= kSide; ++z)
                meshVertices.emplace_back(x - 26.0f, 0.15f * ((x * 7 + z * 3) % 5), z - 6.0f);
        for (int x = 0; x < kSide; ++x)
            for (int z = 0; z < kSide; ++z) {
                // Vertices lie in columns of 13 along z, so b is a's neighbour in x. For x = 1, z
                // = 2 that gives a = 15 and b = 28, and the triangles 15, 28, 16 and 16, 28, 29.
                int a = x * (kSide + 1) + z, b = a + kSide + 1;
                meshIndices.insert(meshIndices.end(), {a, b, a + 1, a + 1, b, b + 1});
            }
        // Bullet keeps pointers into both vectors instead of copying, so they must be complete
        // here and must not grow later.
        meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(meshIndices.size() / 3), meshIndices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(meshVertices.size()), &meshVertices[0][0], static_cast<int>(sizeof(btVector3)));
        shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(meshArray.get(), true, true));
        Put(*shapes.back(), btVector3(0, 0, 0), 0);
    }
};

struct Cast {
    const btCollisionObject* object = nullptr;
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
    // Holds the triangle index of a mesh hit, or -1 when the hit comes without shape details.
    int shapePart = -1;
};

// Keeps the last of the equally near hits, as the game's ray callback does.
struct LastNearest final : btCollisionWorld::RayResultCallback {
    Cast cast;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        // Lowering the limit shuts out farther hits, but an equally near one may still arrive and
        // overwrite this one without any comparison. The result therefore depends on the order in
        // which objects are tested.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        cast = {r.m_collisionObject, r.m_hitFraction, r.m_hitNormalLocal,
                r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1};
        return r.m_hitFraction;
    }
};

bool SameBits(btScalar a, btScalar b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A wheel's ray: from a mounting point down along a tilted suspension.
struct Ray {
    btVector3 from, to;
};

std::vector<Ray> WheelRays(int count) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-28, 28), up(0.3f, 1.6f), tilt(-0.3f, 0.3f);
    std::vector<Ray> rays;
    // Each ray drops by 1.2, so one from 1.0 ends at -0.2, below the ground's top at 0, while one
    // from 1.5 ends at 0.3 and may hit nothing.
    for (int i = 0; i < count; ++i) {
        btVector3 from(across(random), up(random), across(random));
        // 5 and 12 share no factor, so these rays reach all twelve stacks. Their offsets of at
        // most 0.3 keep them well within a slab's half width of 1.5.
        if (i % 5 == 0) // onto the slabs that lie three in one place
            from = btVector3((i % 12) * 3.0f - 18 + tilt(random), up(random), 21 + tilt(random));
        rays.push_back({from, from + btVector3(tilt(random), -1.2f, tilt(random))});
    }
    return rays;
}

TEST(NearbySolidsTest, ARayThroughTheGatheredSolidsHitsExactlyWhatTheWholeWorldGives) {
    Corner corner;
    NearbySolids nearby;
    int hits = 0, onStackedSlabs = 0;
    for (const Ray& ray : WheelRays(3000)) {
        // A ray may run upwards or downwards on any axis, so its bounds are taken axis by axis.
        // Both ends lie on the border of the box, which Covers must count as inside.
        btVector3 min = ray.from, max = ray.from;
        min.setMin(ray.to);
        max.setMax(ray.to);
        ASSERT_TRUE(nearby.Gather(&corner.broadphase, min, max));
        ASSERT_TRUE(nearby.Covers(ray.from, ray.to));
        LastNearest whole, gathered;
        RayTest::Cast(corner.world, ray.from, ray.to, whole);
        RayTest::Cast(nearby, ray.from, ray.to, gathered);
        // On a stack this holds only if the gathered solids are tested in the order the world
        // uses, although one slab of the three sits in another tree.
        ASSERT_EQ(whole.cast.object, gathered.cast.object);
        ASSERT_TRUE(SameBits(whole.cast.fraction, gathered.cast.fraction));
        ASSERT_EQ(whole.cast.shapePart, gathered.cast.shapePart);
        for (int a = 0; a < 3; ++a)
            ASSERT_TRUE(SameBits(whole.cast.normal[a], gathered.cast.normal[a]));
        hits += whole.cast.object != nullptr;
        onStackedSlabs += ray.from.z() > 20 && whole.cast.object != nullptr;
        // The corner holds 228 objects, so fewer than 22 may be gathered; gathering everything
        // would pass the other checks.
        EXPECT_LT(nearby.size(), corner.objects.size() / 10);
    }
    EXPECT_GT(hits, 2000);
    EXPECT_GT(onStackedSlabs, 300);
}

TEST(NearbySolidsTest, CoversOnlyRaysInsideTheGatheredBox) {
    Corner corner;
    NearbySolids nearby;
    ASSERT_TRUE(nearby.Gather(&corner.broadphase, btVector3(0, 0, 0), btVector3(1, 2, 1)));
    // Both ends touch the border at y = 2 and y = 0, and that still counts as covered.
    EXPECT_TRUE(nearby.Covers(btVector3(0.5f, 2, 0.5f), btVector3(0.5f, 0, 0.5f)));
    EXPECT_FALSE(nearby.Covers(btVector3(0.5f, 2, 0.5f), btVector3(0.5f, -0.5f, 0.5f)));
    EXPECT_FALSE(nearby.Covers(btVector3(1.5f, 2, 0.5f), btVector3(0.5f, 0, 0.5f)));
    // A broadphase of another kind makes Gather fail, and the failure must also drop the earlier
    // box: the ray checked next is the one it covered before.
    btSimpleBroadphase other;
    EXPECT_FALSE(nearby.Gather(&other, btVector3(0, 0, 0), btVector3(1, 2, 1)));
    EXPECT_FALSE(nearby.Covers(btVector3(0.5f, 2, 0.5f), btVector3(0.5f, 0, 0.5f)));
}

} // namespace
} // namespace kerbside::test
