#include "scenes/CarBodyMeshes.hpp"

#include "core/Mathf.hpp"
#include "core/MeshFactory.hpp"

#include <cmath>

namespace kerbside {
namespace {

constexpr Color kGlass = {0.16f, 0.22f, 0.28f, 1};
constexpr Color kTrim = {0.12f, 0.12f, 0.13f, 1};
constexpr Color kArch = {0.05f, 0.05f, 0.06f, 1};
constexpr Color kCheckerDark = {0.05f, 0.05f, 0.05f, 1};
constexpr Color kCheckerLight = {0.95f, 0.95f, 0.92f, 1};

// One flat face a-b-c-d (a polygon in order), facing away from `inside`.
void AddFace(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside, Color color) {
    Vector3 normal = Vector3::Cross(c - a, d - b);
    if (normal.sqrMagnitude() < 1e-12f)
        return;
    normal = normal.normalized();
    Vector3 centre = (a + b + c + d) * 0.25f;
    if (Vector3::Dot(normal, centre - inside) < 0)
        normal = normal * -1.f;
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (Vector3 v : {a, b, c, d}) {
        m.vertices.push_back(v);
        m.normals.push_back(normal);
        m.colors.push_back(color);
    }
    bool reversed = Vector3::Dot(Vector3::Cross(b - a, c - a), normal) < 0;
    static constexpr std::uint32_t kForward[] = {0, 1, 2, 0, 2, 3}, kReversed[] = {0, 2, 1, 0, 3, 2};
    for (std::uint32_t i : reversed ? kReversed : kForward)
        m.indices.push_back(base + i);
}

struct Corners {
    Vector3 bottomLeft, bottomRight, topRight, topLeft;
};

Corners CornersOf(const CarBodyMeshes::Section& s) {
    return {{-s.bottomHalfWidth, s.bottom, s.z},
            {s.bottomHalfWidth, s.bottom, s.z},
            {s.topHalfWidth, s.top, s.z},
            {-s.topHalfWidth, s.top, s.z}};
}

// A band of black and white squares along a side of the body, the taxi's mark.
void AddCheckerBand(Mesh& mesh, float x, float y, float fromZ, float toZ, float square) {
    int column = 0;
    for (float z = fromZ; z + square <= toZ + 1e-4f; z += square, ++column) {
        for (int row = 0; row < 2; ++row) {
            Color color = (column + row) % 2 ? kCheckerDark : kCheckerLight;
            mesh.Append(MeshFactory::Box({0.01f, square, square}, color),
                        {x, y + (row - 0.5f) * square, z + square / 2});
        }
    }
}

} // namespace

Mesh CarBodyMeshes::Loft(const std::vector<Section>& sections, const std::vector<Paint>& paints,
                         Color endColor) {
    Mesh m;
    if (sections.size() < 2 || paints.size() + 1 < sections.size())
        return m;
    Vector3 inside{};
    for (const Section& s : sections)
        inside = inside + Vector3{0, (s.bottom + s.top) * 0.5f, s.z};
    inside = inside * (1.f / static_cast<float>(sections.size()));
    for (size_t i = 0; i + 1 < sections.size(); ++i) {
        Corners back = CornersOf(sections[i]), front = CornersOf(sections[i + 1]);
        const Paint& paint = paints[i];
        // Each face is judged from the middle of its own stretch, so thin stretches face out too.
        Vector3 middle{
            0, (sections[i].bottom + sections[i].top + sections[i + 1].bottom + sections[i + 1].top) * 0.25f,
            (sections[i].z + sections[i + 1].z) * 0.5f};
        AddFace(m, back.topLeft, back.topRight, front.topRight, front.topLeft, middle - Vector3{0, 5, 0},
                paint.top);
        AddFace(m, back.bottomLeft, front.bottomLeft, front.bottomRight, back.bottomRight,
                middle + Vector3{0, 5, 0}, paint.bottom);
        AddFace(m, back.bottomRight, front.bottomRight, front.topRight, back.topRight,
                middle - Vector3{5, 0, 0}, paint.sides);
        AddFace(m, back.bottomLeft, back.topLeft, front.topLeft, front.bottomLeft, middle + Vector3{5, 0, 0},
                paint.sides);
    }
    Corners first = CornersOf(sections.front()), last = CornersOf(sections.back());
    AddFace(m, first.bottomLeft, first.bottomRight, first.topRight, first.topLeft, inside, endColor);
    AddFace(m, last.bottomLeft, last.bottomRight, last.topRight, last.topLeft, inside, endColor);
    return m;
}

Mesh CarBodyMeshes::WheelArches(float z, float height, float radius, float halfWidth, Color color) {
    Mesh m;
    constexpr int kSteps = 6;
    for (float side : {-1.f, 1.f}) {
        float x = side * (halfWidth + 0.004f);
        for (int i = 0; i < kSteps; ++i) {
            float a0 = Mathf::PI * static_cast<float>(i) / kSteps;
            float a1 = Mathf::PI * static_cast<float>(i + 1) / kSteps;
            Vector3 hub{x, height, z};
            Vector3 p0{x, height + radius * std::sin(a0), z + radius * std::cos(a0)};
            Vector3 p1{x, height + radius * std::sin(a1), z + radius * std::cos(a1)};
            AddFace(m, hub, p0, p1, hub, {0, height, z}, color);
        }
    }
    return m;
}

Mesh CarBodyMeshes::SpokedWheel(float radius, float width, Color tyre, Color rim) {
    // Cylinders stand along y; a quarter turn about z lays the axle along x, centred on the hub.
    Quaternion axleAlongX = Quaternion::Euler(0, 0, 90);
    Mesh mesh;
    auto addDisc = [&](float r, float w, Color color) {
        Vector3 centring = -(axleAlongX * Vector3{0, w / 2, 0});
        mesh.Append(MeshFactory::Cylinder(r, w, 14, color), centring, axleAlongX);
    };
    addDisc(radius, width, tyre);
    addDisc(radius * 0.6f, width + 0.02f, rim);
    addDisc(radius * 0.2f, width + 0.05f, kTrim);
    // Dark spokes across the rim on both faces: a turning wheel shows them go round.
    for (int i = 0; i < 3; ++i) {
        Quaternion spin = Quaternion::Euler(static_cast<float>(i) * 60.f, 0, 0);
        for (float side : {-1.f, 1.f})
            mesh.Append(MeshFactory::Box({0.012f, radius * 1.1f, 0.05f}, kTrim),
                        {side * (width / 2 + 0.015f), 0, 0}, spin);
    }
    return mesh;
}

Mesh CarBodyMeshes::Taxi(Color paint) {
    const Paint body{paint, paint, kTrim};
    // From the back bumper to the nose: boot lid, the flat waist under the cabin, the bonnet that
    // drops a little towards the nose.
    std::vector<Section> lower = {
        {-2.12f, 0.34f, 0.78f, 0.84f, 0.8f}, {-1.95f, 0.3f, 0.88f, 0.88f, 0.86f},
        {-1.4f, 0.3f, 0.92f, 0.88f, 0.86f},  {0.85f, 0.3f, 0.9f, 0.88f, 0.86f},
        {1.95f, 0.3f, 0.8f, 0.88f, 0.86f},   {2.12f, 0.34f, 0.7f, 0.84f, 0.8f},
    };
    Mesh mesh = Loft(lower, {body, body, body, body, body}, paint);
    // The glasshouse: rear window, roof, windscreen; side windows all along.
    const Paint rearWindow{kGlass, kGlass, kGlass}, roof{paint, kGlass, kGlass};
    std::vector<Section> cabin = {
        {-1.42f, 0.9f, 0.93f, 0.84f, 0.82f},
        {-0.95f, 0.9f, 1.36f, 0.84f, 0.68f},
        {0.1f, 0.9f, 1.36f, 0.84f, 0.68f},
        {0.86f, 0.88f, 0.91f, 0.84f, 0.82f},
    };
    mesh.Append(Loft(cabin, {rearWindow, roof, rearWindow}, kGlass));
    // Pillars between the side windows, in paint.
    for (float side : {-1.f, 1.f}) {
        mesh.Append(MeshFactory::Box({0.04f, 0.4f, 0.09f}, paint), {side * 0.77f, 1.12f, -0.4f},
                    Quaternion::Euler(0, 0, side * 18.f));
    }
    // Bumpers and the grille.
    for (float z : {2.13f, -2.13f})
        mesh.Append(MeshFactory::Box({1.76f, 0.16f, 0.12f}, kTrim), {0, 0.42f, z});
    mesh.Append(MeshFactory::Box({0.8f, 0.12f, 0.02f}, kTrim), {0, 0.6f, 2.125f});
    // Door lines and handles.
    for (float side : {-1.f, 1.f}) {
        for (float z : {-0.45f, 0.75f})
            mesh.Append(MeshFactory::Box({0.012f, 0.46f, 0.025f}, kTrim), {side * 0.884f, 0.62f, z});
        for (float z : {-0.2f, 0.5f})
            mesh.Append(MeshFactory::Box({0.02f, 0.04f, 0.14f}, kTrim), {side * 0.888f, 0.8f, z});
        // Mirrors by the windscreen.
        mesh.Append(MeshFactory::Box({0.14f, 0.1f, 0.08f}, paint), {side * 0.95f, 0.98f, 0.72f});
    }
    // Arches over the wheels (axles at z 1.3 and -1.25, hubs 0.34 above the ground).
    for (float z : {1.3f, -1.25f})
        mesh.Append(WheelArches(z, 0.3f, 0.42f, 0.88f, kArch));
    for (float side : {-1.f, 1.f})
        AddCheckerBand(mesh, side * 0.885f, 0.72f, -0.8f, 0.8f, 0.1f);
    return mesh;
}

} // namespace kerbside
