#include "scenes/StreetPropMeshes.hpp"

#include "core/MeshFactory.hpp"

#include <cmath>

namespace kerbside {
namespace {

using Kind = StreetPropPlan::Kind;

constexpr Color kPostGrey{0.32f, 0.34f, 0.36f, 1};
constexpr Color kLampGlow{1.0f, 0.95f, 0.78f, 1};
constexpr Color kBark{0.38f, 0.27f, 0.18f, 1};
constexpr Color kLeaves{0.9f, 0.9f, 0.9f, 0.5f}; // the copy's shade of green
constexpr Color kWood{0.55f, 0.36f, 0.2f, 1};
constexpr Color kIron{0.18f, 0.19f, 0.2f, 1};
constexpr Color kShelterGlass{0.55f, 0.68f, 0.74f, 1};
constexpr Color kShelterRoof{0.2f, 0.42f, 0.62f, 1};
constexpr Color kSignRed{0.82f, 0.1f, 0.1f, 1};
constexpr Color kSignWhite{0.95f, 0.95f, 0.95f, 1};
constexpr Color kSignYellow{0.98f, 0.8f, 0.12f, 1};
constexpr Color kPaint{0.95f, 0.95f, 0.95f, 0.5f}; // the copy's paint
constexpr Color kGlass{0.14f, 0.19f, 0.24f, 1};
constexpr Color kTyre{0.08f, 0.08f, 0.09f, 1};
constexpr Color kHeadlight{1, 1, 0.85f, 1};
constexpr Color kTaillight{0.8f, 0.05f, 0.05f, 1};

// A flat plate shaped as a triangle or a polygon, facing +z with a back facing -z.
void AddPlate(Mesh& m, const std::vector<Vector3>& outline, float thickness, Color front, Color back) {
    auto face = [&](float z, Vector3 normal, Color color, bool reversed) {
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (Vector3 p : outline) {
            m.vertices.push_back({p.x, p.y, z});
            m.normals.push_back(normal);
            m.colors.push_back(color);
        }
        for (std::uint32_t i = 1; i + 1 < outline.size(); ++i) {
            std::uint32_t a = base, b = base + i, c = base + i + 1;
            Vector3 n = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
            bool flip = (Vector3::Dot(n, normal) < 0) != reversed;
            m.indices.insert(m.indices.end(), {a, flip ? c : b, flip ? b : c});
        }
    };
    face(thickness / 2, Vector3::forward(), front, false);
    face(-thickness / 2, Vector3::back(), back, false);
}

Mesh Lamp() {
    Mesh m = MeshFactory::Cylinder(0.08f, 5.0f, 6, kPostGrey);
    // The arm reaches out over the kerb, towards the road (+z).
    m.Append(MeshFactory::Box({0.08f, 0.08f, 1.3f}, kPostGrey), {0, 4.95f, 0.6f});
    m.Append(MeshFactory::Box({0.28f, 0.14f, 0.55f}, kPostGrey), {0, 4.92f, 1.3f});
    m.Append(MeshFactory::Box({0.22f, 0.04f, 0.45f}, kLampGlow), {0, 4.84f, 1.3f});
    return m;
}

// A crown of leaf clusters in tiers: darker and wider below, where the crown shades itself,
// smaller and lighter towards the top, each turned a little from the one under it.
Mesh Tree() {
    Mesh m = MeshFactory::Cylinder(0.15f, 2.6f, 6, kBark);
    m.Append(MeshFactory::Box({0.09f, 0.9f, 0.09f}, kBark), {0.25f, 2.7f, 0.05f},
             Quaternion::Euler(0, 0, -35));
    struct Cluster {
        Vector3 at;
        float radius, squash, shade, turn;
    };
    static constexpr Cluster kClusters[] = {
        {{0, 3.0f, 0}, 1.55f, 0.55f, 0.78f, 0},           {{0.55f, 3.35f, 0.4f}, 0.95f, 0.7f, 0.86f, 20},
        {{-0.6f, 3.4f, -0.3f}, 0.9f, 0.7f, 0.84f, 50},    {{0.1f, 3.9f, -0.1f}, 1.15f, 0.6f, 0.95f, 30},
        {{-0.15f, 4.6f, 0.15f}, 0.75f, 0.75f, 1.08f, 10},
    };
    for (const Cluster& c : kClusters) {
        Color leaves{kLeaves.r * c.shade, kLeaves.g * c.shade, kLeaves.b * c.shade, kLeaves.a};
        m.Append(MeshFactory::Sphere(c.radius, 3, 7, leaves), c.at, Quaternion::Euler(0, c.turn, 0),
                 {1, c.squash, 1});
    }
    return m;
}

Mesh Bench() {
    Mesh m = MeshFactory::Box({1.7f, 0.07f, 0.45f}, kWood);
    for (auto& v : m.vertices)
        v.y += 0.45f;
    m.Append(MeshFactory::Box({1.7f, 0.32f, 0.06f}, kWood), {0, 0.72f, -0.22f});
    for (float x : {-0.7f, 0.7f})
        m.Append(MeshFactory::Box({0.07f, 0.45f, 0.45f}, kIron), {x, 0.225f, 0});
    return m;
}

Mesh BusStop() {
    // Open to the road (+z): a back wall of glass, two side panes, a roof and a bench inside.
    Mesh m = MeshFactory::Box({3.4f, 0.12f, 1.45f}, kShelterRoof);
    for (auto& v : m.vertices)
        v.y += 2.44f;
    m.Append(MeshFactory::Box({3.3f, 1.9f, 0.05f}, kShelterGlass), {0, 1.35f, -0.64f});
    for (float x : {-1.66f, 1.66f}) {
        m.Append(MeshFactory::Box({0.05f, 1.9f, 1.1f}, kShelterGlass), {x, 1.35f, -0.1f});
        m.Append(MeshFactory::Box({0.08f, 2.4f, 0.08f}, kIron), {x, 1.2f, 0.66f});
        m.Append(MeshFactory::Box({0.08f, 2.4f, 0.08f}, kIron), {x, 1.2f, -0.66f});
    }
    m.Append(MeshFactory::Box({2.2f, 0.06f, 0.4f}, kWood), {0, 0.48f, -0.4f});
    // The stop's sign: a yellow plate on the roof's front edge.
    m.Append(MeshFactory::Box({0.9f, 0.3f, 0.04f}, kSignYellow), {1.1f, 2.7f, 0.7f});
    return m;
}

Mesh Sign(Kind kind) {
    Mesh m = MeshFactory::Cylinder(0.04f, 2.6f, 6, kPostGrey);
    if (kind == Kind::GiveWaySign) {
        // A triangle standing on its point, red rim around white.
        AddPlate(m, {{-0.42f, 2.7f, 0}, {0, 1.98f, 0}, {0.42f, 2.7f, 0}}, 0.03f, kSignRed, kPostGrey);
        Mesh inner;
        AddPlate(inner, {{-0.27f, 2.62f, 0}, {0, 2.16f, 0}, {0.27f, 2.62f, 0}}, 0.01f, kSignWhite,
                 kSignWhite);
        m.Append(inner, {0, 0, 0.02f});
    } else {
        // The main-road diamond, yellow inside white.
        AddPlate(m, {{0, 1.95f, 0}, {0.4f, 2.35f, 0}, {0, 2.75f, 0}, {-0.4f, 2.35f, 0}}, 0.03f, kSignWhite,
                 kPostGrey);
        Mesh inner;
        AddPlate(inner, {{0, 2.1f, 0}, {0.25f, 2.35f, 0}, {0, 2.6f, 0}, {-0.25f, 2.35f, 0}}, 0.01f,
                 kSignYellow, kSignYellow);
        m.Append(inner, {0, 0, 0.02f});
    }
    return m;
}

Mesh ParkedCar() {
    // A small saloon: the body, a glass cabin with a painted roof, wheels standing out of the sills.
    Mesh m = MeshFactory::Box({1.76f, 0.62f, 4.2f}, kPaint);
    for (auto& v : m.vertices)
        v.y += 0.62f;
    m.Append(MeshFactory::Box({1.6f, 0.5f, 2.1f}, kGlass), {0, 1.18f, -0.25f});
    m.Append(MeshFactory::Box({1.62f, 0.06f, 2.0f}, kPaint), {0, 1.44f, -0.25f});
    for (float x : {-0.6f, 0.6f}) {
        m.Append(MeshFactory::Box({0.3f, 0.12f, 0.04f}, kHeadlight), {x, 0.72f, 2.11f});
        m.Append(MeshFactory::Box({0.28f, 0.12f, 0.04f}, kTaillight), {x, 0.72f, -2.11f});
    }
    const Quaternion axle = Quaternion::Euler(0, 0, 90);
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.3f, 1.3f})
            m.Append(MeshFactory::Cylinder(0.32f, 0.24f, 8, kTyre), {x + 0.12f, 0.32f, z},
                     axle); // centred on x
    return m;
}

} // namespace

Mesh StreetPropMeshes::Prop(Kind kind) {
    switch (kind) {
    case Kind::Lamp:
        return Lamp();
    case Kind::Tree:
        return Tree();
    case Kind::Bench:
        return Bench();
    case Kind::BusStop:
        return BusStop();
    case Kind::GiveWaySign:
    case Kind::PrioritySign:
        return Sign(kind);
    case Kind::ParkedCar:
        return ParkedCar();
    case Kind::Count:
        break;
    }
    return {};
}

Mesh StreetPropMeshes::FigurePart(FigurePose::Part part, Color color) {
    using P = FigurePose;
    switch (part) {
    case P::Torso: {
        // From the hips up to the shoulders, a little narrower at the waist.
        Mesh m = MeshFactory::Box({0.4f, 0.36f, 0.22f}, color);
        for (auto& v : m.vertices)
            v.y += P::kShoulderHeight - P::kHipHeight - 0.18f;
        m.Append(MeshFactory::Box({0.32f, 0.2f, 0.2f}, color), {0, 0.1f, 0});
        return m;
    }
    case P::Head: {
        Mesh m = MeshFactory::Sphere(0.13f, 3, 6, color);
        for (auto& v : m.vertices)
            v.y += 0.14f;
        return m;
    }
    case P::LeftLeg:
    case P::RightLeg: {
        Mesh m = MeshFactory::Box({0.14f, P::kHipHeight, 0.16f}, color);
        for (auto& v : m.vertices)
            v.y -= P::kHipHeight / 2;
        return m;
    }
    case P::LeftArm:
    case P::RightArm: {
        Mesh m = MeshFactory::Box({0.1f, 0.62f, 0.11f}, color);
        for (auto& v : m.vertices)
            v.y -= 0.31f;
        return m;
    }
    case P::PartCount:
        break;
    }
    return {};
}

} // namespace kerbside
