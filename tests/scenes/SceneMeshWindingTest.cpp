// The renderer culls back faces, so every triangle the scenes draw must wind so that its geometric
// normal agrees with the normals it is lit by; a reversed face would vanish from the picture.
#include "core/Engine.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/MeshFactory.hpp"
#include "core/MeshRenderer.hpp"
#include "core/Random.hpp"
#include "physics/Physics.hpp"
#include "scenes/GameScenes.hpp"
#include "scenes/StreetPropMeshes.hpp"
#include "services/OperatorSettings.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace kerbside {
namespace {

// How many triangles of a mesh wind against the normals stored at their corners (degenerate
// slivers, which rasterise to nothing, are not counted).
int ReversedTriangles(const Mesh& mesh, std::string& example) {
    int reversed = 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
        Vector3 a = mesh.vertices[ia], b = mesh.vertices[ib], c = mesh.vertices[ic];
        Vector3 face = Vector3::Cross(b - a, c - a);
        if (face.magnitude() < 1e-6f)
            continue;
        Vector3 stored = mesh.normals[ia] + mesh.normals[ib] + mesh.normals[ic];
        if (Vector3::Dot(face, stored) <= 0) {
            if (reversed++ == 0) {
                std::ostringstream s;
                s << "triangle " << t / 3 << " at (" << a.x << ", " << a.y << ", " << a.z << ")";
                example = s.str();
            }
        }
    }
    return reversed;
}

float Determinant(const Transform& t) {
    Vector3 s = t.lossyScale();
    return s.x * s.y * s.z;
}

class SceneMeshWindingTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        SettingsStore::Install(&store);
        std::string error;
        OperatorSettings::Load(GameScenes::DefaultOperatorSettingsPath(), error);
        Random::Seed(3);
        GameScenes::RegisterAll();
        engine = std::make_unique<Engine>();
        Physics::Install(*engine);
    }
    void TearDown() override {
        engine.reset();
        SettingsStore::Install(nullptr);
    }
    MemorySettingsStore store;
    std::unique_ptr<Engine> engine;
};

TEST_P(SceneMeshWindingTest, EveryDrawnTriangleFacesTheWayItsNormalsSay) {
    engine->LoadSceneNow(GetParam());
    // A few seconds in, so that traffic, skid marks and puffs made while playing are walked too.
    for (int i = 0; i < 240; ++i)
        engine->Frame(1.0 / 60);
    std::set<const Mesh*> seen;
    int meshes = 0;
    for (const auto& object : engine->objects())
        for (const auto& component : object->components()) {
            auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
            if (!renderer || !renderer->mesh)
                continue;
            SCOPED_TRACE(object->name);
            EXPECT_GT(Determinant(renderer->transform()), 0)
                << "a mirrored object turns its faces inside out";
            if (!seen.insert(renderer->mesh.get()).second)
                continue;
            ++meshes;
            const Mesh& mesh = *renderer->mesh;
            ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
            std::string example;
            EXPECT_EQ(ReversedTriangles(mesh, example), 0) << "first reversed: " << example;
        }
    EXPECT_GT(meshes, 5) << "the scene draws something";
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneMeshWindingTest, ::testing::Values(1, 2, 3, 5, 7),
                         [](const auto& scene) { return "scene" + std::to_string(scene.param); });

// The street furniture and the people are drawn instanced, outside the scene's mesh renderers.
TEST(StreetPropMeshWindingTest, EveryPropAndFigurePartFacesTheWayItsNormalsSay) {
    for (int k = 0; k < StreetPropPlan::kKindCount; ++k) {
        SCOPED_TRACE("prop kind " + std::to_string(k));
        Mesh mesh = StreetPropMeshes::Prop(static_cast<StreetPropPlan::Kind>(k));
        ASSERT_FALSE(mesh.empty());
        ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
        std::string example;
        EXPECT_EQ(ReversedTriangles(mesh, example), 0) << "first reversed: " << example;
    }
    for (int p = 0; p < FigurePose::PartCount; ++p) {
        SCOPED_TRACE("figure part " + std::to_string(p));
        Mesh mesh = StreetPropMeshes::FigurePart(static_cast<FigurePose::Part>(p), Color::White());
        ASSERT_FALSE(mesh.empty());
        std::string example;
        EXPECT_EQ(ReversedTriangles(mesh, example), 0) << "first reversed: " << example;
    }
}

// The shapes the scenes are made of are closed and convex: every face must look away from the middle.
TEST(MeshFactoryWindingTest, ClosedShapesWindOutward) {
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    struct Case {
        const char* name;
        Mesh mesh;
        Vector3 middle;
    } cases[] = {
        {"box", MeshFactory::Box({2, 3, 4}, grey), {}},
        {"cylinder", MeshFactory::Cylinder(1, 2, 12, grey), {0, 1, 0}},
        {"sphere", MeshFactory::Sphere(1.5f, 6, 10, grey), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int inward = 0;
        for (size_t t = 0; t + 2 < c.mesh.indices.size(); t += 3) {
            Vector3 a = c.mesh.vertices[c.mesh.indices[t]], b = c.mesh.vertices[c.mesh.indices[t + 1]],
                    d = c.mesh.vertices[c.mesh.indices[t + 2]];
            Vector3 face = Vector3::Cross(b - a, d - a);
            if (face.magnitude() < 1e-6f)
                continue;
            inward += Vector3::Dot(face, (a + b + d) / 3.f - c.middle) <= 0;
        }
        EXPECT_EQ(inward, 0);
        std::string example;
        EXPECT_EQ(ReversedTriangles(c.mesh, example), 0) << example;
    }
}

} // namespace
} // namespace kerbside
