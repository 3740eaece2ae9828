#include "scenes/GhostCarBuilder.hpp"

#include "core/Engine.hpp"
#include "core/MeshFactory.hpp"
#include "core/MeshRenderer.hpp"
#include "core/SceneObject.hpp"

#include <memory>

namespace kerbside {
namespace {

constexpr Color kGhostBody = {0.55f, 0.8f, 1.f, 1};
constexpr Color kGhostGlass = {0.85f, 0.95f, 1.f, 1};

// The taxi's measures (the root on the ground between the axles), without the trim.
Mesh GhostMesh() {
    Mesh mesh;
    mesh.Append(MeshFactory::Box({1.76f, 0.5f, 4.2f}, kGhostBody), {0, 0.6f, 0});
    // The cabin spans 0.85 to 1.31 in height and so rests exactly on the body, which ends at 0.85.
    mesh.Append(MeshFactory::Box({1.56f, 0.46f, 2.1f}, kGhostGlass), {0, 1.08f, -0.25f});
    for (float x : {-0.78f, 0.78f})
        for (float z : {-1.25f, 1.3f})
            mesh.Append(MeshFactory::Box({0.24f, 0.68f, 0.68f}, kGhostBody), {x, 0.34f, z});
    return mesh;
}

} // namespace

SceneObject& GhostCarBuilder::Build(Engine& engine) {
    SceneObject& ghost = engine.CreateObject(kName);
    auto& renderer = ghost.AddComponent<MeshRenderer>(std::make_shared<Mesh>(GhostMesh()));
    // White leaves the mesh's own colours as they are, so the tint brings in only the opacity.
    renderer.tint = {1, 1, 1, kOpacity};
    renderer.unlit = true;
    return ghost;
}

} // namespace kerbside
