/*
 * Makes nitro cans and works out where they stand. Build assembles one can from a shared mesh, a
 * trigger ball and the NitroCan behaviour; PlaceInCity and AddToTrackPiece only compute positions
 * and call it for each can.
 */
#include "scenes/NitroPickupBuilder.hpp"

#include <memory>
#include <vector>

#include "car/NitroCan.hpp"
#include "core/Engine.hpp"
#include "core/MeshFactory.hpp"
#include "core/MeshRenderer.hpp"
#include "physics/SphereCollider.hpp"
#include "scenes/CityLayout.hpp"

namespace kerbside {
namespace {

constexpr Color kCanBlue = {0.1f, 0.45f, 1.f, 1};
constexpr Color kCanBand = {0.95f, 0.95f, 1.f, 1};
constexpr float kCanRadius = 0.22f;
constexpr float kCanLength = 0.7f;
// Much wider than the can's 0.22, so a car need not hit the can itself.
constexpr float kTriggerRadius = 0.9f;

// The mesh is made on the first call and shared by all cans.
const std::shared_ptr<const Mesh>& CanMesh() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        Mesh m;
        // Centred on the origin, so that the can spins about its middle.
        m.Append(MeshFactory::Cylinder(kCanRadius, kCanLength, 12, kCanBlue), {0, -kCanLength / 2, 0});
        // The band is 4% wider than the body, so it stands out from the surface instead of
        // coinciding with it.
        m.Append(MeshFactory::Cylinder(kCanRadius * 1.04f, 0.12f, 12, kCanBand), {0, -0.06f, 0});
        m.Append(MeshFactory::Cylinder(0.08f, 0.12f, 8, kCanBand), {0, kCanLength / 2, 0});
        return std::make_shared<const Mesh>(std::move(m));
    }();
    return mesh;
}

} // namespace

SceneObject& NitroPickupBuilder::Build(Engine& engine, Vector3 position, Transform* parent) {
    SceneObject& can = engine.CreateObject("NitroPickup", parent);
    can.transform().SetPosition(position);
    can.AddComponent<MeshRenderer>(CanMesh());
    auto& trigger = can.AddComponent<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = kTriggerRadius;
    auto& nitro = can.AddComponent<NitroCan>();
    nitro.NitroValue = kNitroValue;
    nitro.RotationSpeed = kRotationSpeed;
    nitro.PickUpSound = "pickup";
    return can;
}

void NitroPickupBuilder::PlaceInCity(Engine& engine, const CityLayout& layout) {
    SceneObject& holder = engine.CreateObject("NitroPickups");
    const auto& segments = layout.Segments();
    // Takes segments 0, 4, 8 and so on, starting with the first.
    for (size_t i = 0; i < segments.size(); i += kEverySegments) {
        const CityLayout::Segment& segment = segments[i];
        const CityLayout::Street& street = layout.Streets()[static_cast<size_t>(segment.street)];
        Vector3 from = layout.Junctions()[static_cast<size_t>(segment.from)].position;
        Vector3 to = layout.Junctions()[static_cast<size_t>(segment.to)].position;
        Vector3 along = (to - from).normalized();
        // A quarter turn in the ground plane: a street running along +z gives +x as its right.
        Vector3 right{along.z, 0, -along.x};
        Vector3 at = (from + to) * 0.5f + right * street.LaneOffset(0);
        Build(engine, {at.x, kHeight, at.z}, &holder.transform());
    }
}

void NitroPickupBuilder::AddToTrackPiece(SceneObject& piece) {
    // Gates are gathered before any can is built, since Build adds children to the same piece that
    // this loop walks through.
    std::vector<Vector3> gates;
    for (Transform* child : piece.transform().children())
        if (child->gameObject().name == "Stick")
            gates.push_back(child->localPosition());
    // Gates are taken in pairs in child order: 0 with 1, then 2 with 3. An unpaired last gate gets
    // no can.
    for (size_t i = 0; i + 1 < gates.size(); i += 2) {
        Vector3 at = gates[i] + (gates[i + 1] - gates[i]) * (1.f / 3.f);
        SceneObject& can = Build(piece.engine(), {}, &piece.transform());
        // Gate positions are local to the piece while Build sets a world position, so the can is
        // placed again here in local terms.
        can.transform().SetLocalPosition({at.x, kHeight, at.z});
    }
}

} // namespace kerbside
