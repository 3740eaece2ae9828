/*
 * Builds one stretch of track under a root object: road, walls, humps, then gates with optional
 * crates between them. In the root's space a stretch starts at x = 0 and runs toward negative x,
 * with the road surface at y = 0. The plan passed in carries the last gate's z and the number of
 * stretches built from one call to the next, so stretches must be built in the order they are
 * driven. Meshes are made once and shared by the stretches, while colliders and behaviour
 * components are added to each stretch's own objects.
 */
#include "scenes/SnakeTrackPiece.hpp"

#include <algorithm>

#include "core/Engine.hpp"
#include "core/Mathf.hpp"
#include "core/Mesh.hpp"
#include "core/MeshFactory.hpp"
#include "core/MeshRenderer.hpp"
#include "core/Random.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/MeshCollider.hpp"
#include "scenes/SnakeSceneryMeshes.hpp"
#include "snake/CrashZone.hpp"
#include "snake/NextPieceTrigger.hpp"
#include "snake/Stick.hpp"
#include "snake/TrackMark.hpp"

namespace kerbside {
namespace {

constexpr Color kAsphalt = {0.24f, 0.25f, 0.27f, 1};
constexpr Color kPaint = {0.93f, 0.93f, 0.9f, 1};
constexpr Color kWallRed = {0.78f, 0.16f, 0.14f, 1};
constexpr Color kWallWhite = {0.92f, 0.92f, 0.92f, 1};
constexpr Color kStickOrange = {1.f, 0.5f, 0.08f, 1};
constexpr Color kBannerBlue = {0.15f, 0.45f, 0.9f, 1};
constexpr Color kCrateWood = {0.62f, 0.42f, 0.2f, 1};
constexpr Color kCrateBand = {0.95f, 0.8f, 0.15f, 1};
constexpr Color kHumpYellow = {0.95f, 0.78f, 0.1f, 1};

// Used both as the road height given to the scenery meshes and as the drop of the water part, so
// the piers keep reaching the road if it changes.
constexpr float kWaterDepth = 25;
constexpr float kDashLength = 6;
constexpr float kDashGap = 6;

std::shared_ptr<const Mesh> Share(Mesh mesh) {
    return std::make_shared<const Mesh>(std::move(mesh));
}

// The corners must go round the quad in order, as it is split along the a-c diagonal, and a, b and
// c must not lie on one line, or there is no normal. Each quad gets four vertices of its own, so a
// hump's two slopes keep separate normals and a sharp ridge.
void AddUpwardQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    // Every face built here looks upward, whichever way its corners run; the winding follows, as
    // only the side a face is wound towards is drawn.
    Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
    // For the hump's first slope the cross product points down, so the normal is negated and the
    // reversed indices are used.
    bool reversed = normal.y < 0;
    if (reversed)
        normal = -normal;
    for (Vector3 v : {a, b, c, d}) {
        m.vertices.push_back(v);
        m.normals.push_back(normal);
        m.colors.push_back(color);
    }
    static constexpr std::uint32_t kForward[] = {0, 1, 2, 0, 2, 3}, kReversed[] = {0, 2, 1, 0, 3, 2};
    for (std::uint32_t i : reversed ? kReversed : kForward)
        m.indices.push_back(base + i);
}

// A speed hump across the road: two gentle slopes meeting in a ridge, along x, centred on the origin.
Mesh HumpMesh(float length, float height, float width, Color color) {
    Mesh m;
    const float h = length * 0.5f, w = width * 0.5f;
    AddUpwardQuad(m, {h, 0, -w}, {h, 0, w}, {0, height, w}, {0, height, -w}, color);
    AddUpwardQuad(m, {0, height, -w}, {0, height, w}, {-h, 0, w}, {-h, 0, -w}, color);
    return m;
}

// Centre dashes and the two edge lines of a stretch, from its entry edge toward negative x.
Mesh MarkingsMesh() {
    Mesh m;
    const float y = 0.01f;
    // Starting half a gap in makes the dashes run evenly across joints: over 216 m the first
    // covers -3 to -9 and the last ends at -213, leaving 3 m at either end. A dash that would
    // reach the far edge is left out.
    for (float x = -kDashGap * 0.5f; x - kDashLength > -SnakeTrackPiece::kLength; x -= kDashLength + kDashGap)
        m.Append(MeshFactory::Quad(kDashLength, 0.25f, kPaint), {x - kDashLength * 0.5f, y, 0});
    const float edge = SnakeTrackPiece::kRoadWidth * 0.5f - 0.6f;
    for (float side : {-1.f, 1.f})
        m.Append(MeshFactory::Quad(SnakeTrackPiece::kLength, 0.2f, kPaint),
                 {-SnakeTrackPiece::kLength * 0.5f, y, side * edge});
    return m;
}

// A red and white kerb wall, in blocks so that the speed reads at a glance.
Mesh WallMesh() {
    Mesh m;
    const float block = 6;
    int i = 0;
    // The 0.1 m of slack keeps rounding from adding a block past the end. Over 216 m there are 36
    // blocks, from red to white, so the colours also alternate across joints. Half the length is
    // added back because the wall part is placed by its middle, where its box collider is centred.
    for (float x = 0; x > -SnakeTrackPiece::kLength + 0.1f; x -= block, ++i)
        m.Append(MeshFactory::Box({block, SnakeTrackPiece::kWallHeight, SnakeTrackPiece::kWallThickness},
                                  i % 2 ? kWallWhite : kWallRed),
                 {x - block * 0.5f + SnakeTrackPiece::kLength * 0.5f, 0, 0});
    return m;
}

// Two striped sticks with a banner over the gap; the origin is the middle of the gap on the road.
Mesh GateMesh() {
    Mesh m;
    // Puts each stick's inner face exactly at the edge of the gap. BuildGate repeats this sum for
    // the solid colliders, so the two must change together.
    const float half = SnakeTrackPiece::kGateGap * 0.5f + SnakeTrackPiece::kStickThickness * 0.5f;
    const int stripes = 4;
    const float stripe = SnakeTrackPiece::kStickHeight / stripes;
    for (float side : {-1.f, 1.f}) {
        for (int i = 0; i < stripes; ++i)
            m.Append(
                MeshFactory::Box({SnakeTrackPiece::kStickThickness, stripe, SnakeTrackPiece::kStickThickness},
                                 i % 2 ? kWallWhite : kStickOrange),
                {0, stripe * (i + 0.5f), side * half});
    }
    // Reaches the outer faces of both sticks, and its underside rests on their tops: the centre is
    // raised by half of its 0.4 m height.
    m.Append(MeshFactory::Box({0.15f, 0.4f, SnakeTrackPiece::kGateGap + 2 * SnakeTrackPiece::kStickThickness},
                              kBannerBlue),
             {0, SnakeTrackPiece::kStickHeight + 0.2f, 0});
    return m;
}

Mesh CrateMesh() {
    Mesh m;
    const float s = SnakeTrackPiece::kCrateSize, h = SnakeTrackPiece::kCrateHeight;
    m.Append(MeshFactory::Box({s, h, s}, kCrateWood), {0, h * 0.5f, 0});
    // The bands are 0.04 m wider than the crate, so they stand 0.02 m proud of each side instead
    // of flickering in the same plane.
    m.Append(MeshFactory::Box({s + 0.04f, 0.18f, s + 0.04f}, kCrateBand), {0, h * 0.2f, 0});
    m.Append(MeshFactory::Box({s + 0.04f, 0.18f, s + 0.04f}, kCrateBand), {0, h * 0.8f, 0});
    return m;
}

} // namespace

struct SnakeTrackPiece::Meshes {
    std::shared_ptr<const Mesh> road = Share(MeshFactory::Box({kLength, 1, kRoadWidth}, kAsphalt));
    std::shared_ptr<const Mesh> markings = Share(MarkingsMesh());
    std::shared_ptr<const Mesh> wall = Share(WallMesh());
    // Indexed by the scenery number from Build. If kVariants grew without a new entry here, the
    // extra pointers would be null and AddPart would give those stretches no water or shores.
    std::shared_ptr<const Mesh> water[SnakeSceneryMeshes::kVariants] = {
        Share(SnakeSceneryMeshes::Surroundings(0, kLength, kWaterDepth)),
        Share(SnakeSceneryMeshes::Surroundings(1, kLength, kWaterDepth)),
        Share(SnakeSceneryMeshes::Surroundings(2, kLength, kWaterDepth))};
    std::shared_ptr<const Mesh> hump = Share(HumpMesh(kHumpLength, kHumpHeight, kRoadWidth, kHumpYellow));
    std::shared_ptr<const Mesh> gate = Share(GateMesh());
    std::shared_ptr<const Mesh> crate = Share(CrateMesh());
};

const SnakeTrackPiece::Meshes& SnakeTrackPiece::SharedMeshes() {
    // Built on the first call and kept until the program ends, so later stretches only copy
    // pointers.
    static const Meshes meshes;
    return meshes;
}

// The position is relative to the parent, so a part moves with its stretch. A null mesh gives an
// object without a renderer, as the generation trigger needs.
SceneObject& SnakeTrackPiece::AddPart(SceneObject& parent, const char* name, Vector3 localPosition,
                                      const std::shared_ptr<const Mesh>& mesh, bool isStatic) {
    SceneObject& part = parent.engine().CreateObject(name, &parent.transform());
    part.transform().SetLocalPosition(localPosition);
    part.isStatic = isStatic;
    if (mesh)
        part.AddComponent<MeshRenderer>(mesh);
    return part;
}

float SnakeTrackPiece::CrateZ(float fromZ, float toZ, float offset) {
    // Halfway between the two gates, matching the crate's x in Build. From z = 2 to z = 6 with an
    // offset of 1, the middle is 4 and the crate stands at 3.
    const float lineZ = (fromZ + toZ) * 0.5f;
    // On a slant, the crate stands on the side the line comes from, so that turning early for
    // the next gate clears it; on a straight, toward the nearer wall, leaving the middle open.
    float side = 0;
    // Exact equality does occur: a gate held at the lateral limit can be followed by another at
    // the same limit. The coin toss is reached only when both gates stand on the centre line.
    if (toZ != fromZ)
        side = toZ > fromZ ? -1.f : 1.f;
    else
        side = lineZ > 0 ? 1.f : (lineZ < 0 ? -1.f : (Random::Value() < 0.5f ? -1.f : 1.f));
    return lineZ + side * offset;
}

void SnakeTrackPiece::Build(SceneObject& root, Plan& plan, bool isStartPiece) {
    BuildRoad(root, plan.piecesBuilt % SnakeSceneryMeshes::kVariants);
    BuildWalls(root);
    BuildHumps(root);
    if (!isStartPiece)
        BuildGenerationTrigger(root);
    for (int i = 0; i < kGatesPerPiece; ++i) {
        // Read before lastGateZ is overwritten below; for the first gate of a later stretch it is
        // the last gate of the stretch before, which keeps the course continuous across the joint.
        const float previousZ = plan.lastGateZ;
        const float z = isStartPiece ? kStartGateZ[i] : DrawGateZ(previousZ);
        // Travel is toward negative x, so adding half a spacing to this moves the crate back
        // toward the previous gate.
        const float x = GateX(i);
        // The crate before the first gate of a stretch stands a few metres into it, where the
        // car stands at the start of a run: the start stretch leaves it out.
        if (plan.crashBoxes && !(isStartPiece && i == 0))
            BuildCrate(root, {x + kGateSpacing * 0.5f, 0,
                              CrateZ(previousZ, z, isStartPiece ? kStartCrateOffset : kCrateOffset)});
        BuildGate(root, {x, 0, z});
        plan.lastGateZ = z;
    }
    ++plan.piecesBuilt;
}

float SnakeTrackPiece::DrawGateZ(float previousZ) {
    const float shift = Random::Range(-kMaxGateShift, kMaxGateShift);
    // With previousZ inside the limits, the clamp can only shorten the step, so neighbouring gates
    // stay within kMaxGateShift of each other. At the upper limit every positive shift gives the
    // limit again.
    return Mathf::Clamp(previousZ + shift, -kGateLateralLimit, kGateLateralLimit);
}

void SnakeTrackPiece::BuildRoad(SceneObject& root, int scenery) {
    const Meshes& meshes = SharedMeshes();
    // The box is 1 m thick and centred 0.5 m down, which puts its top at y = 0, the level that
    // humps, gates and crates stand on.
    SceneObject& road = AddPart(root, "Road", {-kLength * 0.5f, -0.5f, 0}, meshes.road, true);
    road.AddComponent<BoxCollider>().size = {kLength, 1, kRoadWidth};
    AddPart(root, "Markings", {0, 0, 0}, meshes.markings, true);
    AddPart(root, "Water", {-kLength * 0.5f, -kWaterDepth, 0}, meshes.water[scenery], true);
}

void SnakeTrackPiece::BuildWalls(SceneObject& root) {
    const Meshes& meshes = SharedMeshes();
    // The wall's inner face meets the road's edge, leaving no gap for a wheel.
    const float z = kRoadWidth * 0.5f + kWallThickness * 0.5f;
    for (float side : {-1.f, 1.f}) {
        SceneObject& wall = AddPart(root, side < 0 ? "WallLeft" : "WallRight",
                                    {-kLength * 0.5f, kWallHeight * 0.5f, side * z}, meshes.wall, true);
        wall.AddComponent<BoxCollider>().size = {kLength, kWallHeight, kWallThickness};
    }
}

void SnakeTrackPiece::BuildHumps(SceneObject& root) {
    const Meshes& meshes = SharedMeshes();
    for (float inset : kHumpInsets) {
        // The collider takes the very mesh that is drawn, so wheels climb the visible slopes,
        // which start flush with the road at y = 0.
        SceneObject& hump = AddPart(root, "Hump", {-inset, 0, 0}, meshes.hump, true);
        hump.AddComponent<MeshCollider>().sharedMesh = meshes.hump;
    }
}

void SnakeTrackPiece::BuildGenerationTrigger(SceneObject& root) {
    SceneObject& trigger =
        AddPart(root, "GenerationTrigger", {-kGenerationTriggerInset, 1.5f, 0}, nullptr, true);
    auto& volume = trigger.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    // Centred 1.5 m up and 3 m high, the volume stands on the road and spans its full width, so a
    // car on the road cannot drive round it.
    volume.size = {2, 3, kRoadWidth};
    trigger.AddComponent<NextPieceTrigger>();
    trigger.AddComponent<TrackMark>();
}

void SnakeTrackPiece::BuildGate(SceneObject& root, Vector3 localPosition) {
    SceneObject& gate = AddPart(root, "Stick", localPosition, SharedMeshes().gate, false);
    // The gap's trigger must stay the gate's only one: SnakeRacingLine takes the last enabled
    // trigger on the object as the point to drive through. The two stick boxes below are solid, so
    // it passes over them.
    auto& pass = gate.AddComponent<BoxCollider>();
    pass.isTrigger = true;
    pass.size = {1, kStickHeight, kGateGap};
    pass.center = {0, kStickHeight * 0.5f, 0};
    const float half = kGateGap * 0.5f + kStickThickness * 0.5f;
    for (float side : {-1.f, 1.f}) {
        auto& stick = gate.AddComponent<BoxCollider>();
        stick.size = {kStickThickness, kStickHeight, kStickThickness};
        stick.center = {0, kStickHeight * 0.5f, side * half};
    }
    gate.AddComponent<Stick>();
}

void SnakeTrackPiece::BuildCrate(SceneObject& root, Vector3 localPosition) {
    SceneObject& crate = AddPart(root, "CrashBox", localPosition, SharedMeshes().crate, true);
    // The crate's only collider is a trigger, with no solid box beside it. The racing line finds
    // it through the CrashZone and takes its clearance from this size. The centre is raised by
    // half the height because the mesh has its origin at the base.
    auto& volume = crate.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {kCrateSize, kCrateHeight, kCrateSize};
    volume.center = {0, kCrateHeight * 0.5f, 0};
    crate.AddComponent<CrashZone>();
}

} // namespace kerbside
