/*
 * Builds simple shapes as triangle lists, each in a single colour. A shape starts as an empty mesh
 * and gains its faces through AddQuad and AddTriangle, which give each face its own vertices so
 * that edges stay sharp. AddQuad fits the winding to the normal it is given, while AddTriangle
 * works the normal out from the order of its corners. Arrow also takes in a finished Box through
 * Mesh::Append.
 */
#include "core/MeshFactory.hpp"

#include <algorithm>
#include <cmath>

#include "core/Mathf.hpp"

namespace kerbside {
namespace {

// Adds one flat quad a-b-c-d facing `normal`. The renderer draws only the side a face is wound
// towards (the cross product of its edges), so the corners are taken in whichever order agrees
// with the normal.
void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal, Color color) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (Vector3 v : {a, b, c, d}) {
        m.vertices.push_back(v);
        m.normals.push_back(normal);
        m.colors.push_back(color);
    }
    // Only a, b and c are tested, so the four corners must lie in one plane and be listed in order
    // around the edge.
    bool reversed = Vector3::Dot(Vector3::Cross(b - a, c - a), normal) < 0;
    static constexpr std::uint32_t kForward[] = {0, 1, 2, 0, 2, 3}, kReversed[] = {0, 2, 1, 0, 3, 2};
    for (std::uint32_t i : reversed ? kReversed : kForward)
        m.indices.push_back(base + i);
}

void AddTriangle(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Color color) {
    // Swapping two corners flips both this normal and the side that is drawn.
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (Vector3 v : {a, b, c}) {
        m.vertices.push_back(v);
        m.normals.push_back(n);
        m.colors.push_back(color);
    }
    for (std::uint32_t i : {0u, 1u, 2u})
        m.indices.push_back(base + i);
}

Vector3 OnCircle(float radius, float angle, float y) {
    // Angle 0 points along +z and a quarter turn along +x, the same sense as a rotation about y.
    return {radius * std::sin(angle), y, radius * std::cos(angle)};
}

} // namespace

Mesh MeshFactory::Box(Vector3 size, Color color) {
    Mesh m;
    // The box reaches half its size each way from the origin. Its six faces share no corners: 24
    // vertices and 36 indices.
    Vector3 h = size * 0.5f;
    AddQuad(m, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, Vector3::up(), color);
    AddQuad(m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, Vector3::down(),
            color);
    AddQuad(m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, Vector3::forward(),
            color);
    AddQuad(m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, Vector3::back(),
            color);
    AddQuad(m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, Vector3::right(),
            color);
    AddQuad(m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, Vector3::left(),
            color);
    return m;
}

Mesh MeshFactory::Cylinder(float radius, float height, int segments, Color color) {
    Mesh m;
    // Fewer than three sides enclose no area, and zero would divide by zero below.
    segments = std::max(3, segments);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * Mathf::PI * i / segments, a1 = 2 * Mathf::PI * (i + 1) / segments;
        Vector3 b0 = OnCircle(radius, a0, 0), b1 = OnCircle(radius, a1, 0);
        Vector3 t0 = OnCircle(radius, a0, height), t1 = OnCircle(radius, a1, height);
        // A flat side between two rim points faces the angle halfway between them.
        Vector3 n = OnCircle(1, (a0 + a1) * 0.5f, 0);
        AddQuad(m, b0, b1, t1, t0, n, color);
        AddTriangle(m, {0, height, 0}, t0, t1, color);
        // The rim points are taken in the opposite order to the top cap, which turns this one face
        // down.
        AddTriangle(m, {0, 0, 0}, b1, b0, color);
    }
    return m;
}

Mesh MeshFactory::Ring(float innerRadius, float outerRadius, float height, int segments, Color color) {
    Mesh m;
    segments = std::max(3, segments);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * Mathf::PI * i / segments, a1 = 2 * Mathf::PI * (i + 1) / segments;
        Vector3 o0 = OnCircle(outerRadius, a0, height), o1 = OnCircle(outerRadius, a1, height);
        Vector3 i0 = OnCircle(innerRadius, a0, height), i1 = OnCircle(innerRadius, a1, height);
        AddQuad(m, i0, o0, o1, i1, Vector3::up(), color);
        Vector3 n = OnCircle(1, (a0 + a1) * 0.5f, 0);
        AddQuad(m, OnCircle(outerRadius, a0, 0), OnCircle(outerRadius, a1, 0), o1, o0, n, color);
        // The inner wall looks toward the axis, hence the negated normal. The ring gets no
        // underside.
        AddQuad(m, OnCircle(innerRadius, a1, 0), OnCircle(innerRadius, a0, 0), i0, i1, -n, color);
    }
    return m;
}

Mesh MeshFactory::Sphere(float radius, int rings, int segments, Color color) {
    Mesh m;
    rings = std::max(2, rings);
    segments = std::max(3, segments);
    auto point = [&](int r, int s) {
        // The polar angle runs from 0 at the top (+y) to half a turn at the bottom.
        float polar = Mathf::PI * r / rings, azimuth = 2 * Mathf::PI * s / segments;
        return Vector3{radius * std::sin(polar) * std::sin(azimuth), radius * std::cos(polar),
                       radius * std::sin(polar) * std::cos(azimuth)};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            Vector3 a = point(r, s), b = point(r + 1, s), c = point(r + 1, s + 1), d = point(r, s + 1);
            // In the top row a and d are both the pole, so this triangle would have no area; in
            // the bottom row b and c meet, and the other triangle is left out. That makes 2 *
            // segments * (rings - 1) triangles, or 6 for 2 rings and 3 segments.
            if (r > 0)
                AddTriangle(m, a, c, d, color);
            if (r < rings - 1)
                AddTriangle(m, a, b, c, color);
        }
    return m;
}

Mesh MeshFactory::Quad(float width, float depth, Color color) {
    Mesh m;
    float w = width * 0.5f, d = depth * 0.5f;
    AddQuad(m, {-w, 0, -d}, {-w, 0, d}, {w, 0, d}, {w, 0, -d}, Vector3::up(), color);
    return m;
}

Mesh MeshFactory::Arrow(float length, float width, float height, Color color) {
    Mesh m;
    float shaft = width * 0.35f, headStart = length * 0.1f;
    // Box is centred, so it is raised by half its height to stand on y = 0 and shifted back to
    // meet the head: with length 10 it runs from z = -5 to z = 1, where the head starts.
    m.Append(Box({shaft * 2, height, length * 0.6f}, color), {0, height * 0.5f, -length * 0.2f});
    Vector3 tip{0, height, length * 0.5f}, l{-width, height, headStart}, r{width, height, headStart};
    AddTriangle(m, l, tip, r, color);
    AddTriangle(m, {l.x, 0, l.z}, {r.x, 0, r.z}, {tip.x, 0, tip.z}, color);
    AddQuad(m, {l.x, 0, l.z}, {tip.x, 0, tip.z}, tip, l, Vector3::Cross(tip - l, Vector3::up()).normalized(),
            color);
    AddQuad(m, {tip.x, 0, tip.z}, {r.x, 0, r.z}, r, tip, Vector3::Cross(Vector3::up(), r - tip).normalized(),
            color);
    // Covers the back of the head, which is wider than the shaft: 2 against 0.7 for width 1.
    AddQuad(m, {r.x, 0, r.z}, {l.x, 0, l.z}, l, r, Vector3::back(), color);
    return m;
}

} // namespace kerbside
