#include "scenes/BuildingMeshes.hpp"

#include <algorithm>
#include <cmath>

#include "core/MeshFactory.hpp"

namespace kerbside {
namespace {

constexpr float kParapetHeight = 0.9f;
constexpr float kParapetThickness = 0.35f;

// Wall colours per district: warm plaster in the old centre, brick and stone further out, cool
// greys and blues among the towers.
const Color* PaletteOf(int district, int& count) {
    static const Color warm[] = {
        {0.86f, 0.76f, 0.6f, 1}, {0.78f, 0.6f, 0.5f, 1}, {0.9f, 0.86f, 0.76f, 1}, {0.74f, 0.7f, 0.58f, 1}};
    static const Color brick[] = {
        {0.66f, 0.4f, 0.32f, 1}, {0.58f, 0.36f, 0.3f, 1}, {0.72f, 0.5f, 0.38f, 1}, {0.62f, 0.46f, 0.4f, 1}};
    static const Color pastel[] = {
        {0.7f, 0.78f, 0.82f, 1}, {0.86f, 0.8f, 0.64f, 1}, {0.76f, 0.84f, 0.72f, 1}, {0.88f, 0.74f, 0.72f, 1}};
    static const Color towers[] = {
        {0.66f, 0.74f, 0.82f, 1}, {0.58f, 0.66f, 0.7f, 1}, {0.72f, 0.76f, 0.8f, 1}};
    count = 4;
    switch (district) {
    case 6:
        count = 3;
        return towers;
    case 2:
    case 8:
        return brick;
    case 3:
    case 5:
        return pastel;
    default:
        return warm;
    }
}

Color Darker(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Rounds to the nearest whole number and keeps it from 1 to 255 to fit the byte: a length of 10 at
// a unit of 2.8 gives 4, and a very short wall still gets 1.
std::uint8_t Count(float length, float unit) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(length / unit), 1L, 255L));
}

// One flat piece of wall between two heights, its corners marked with their bays and floors.
void AddWallBand(Mesh& m, Vector3 left, Vector3 right, float from, float to, Vector3 outward, Color color,
                 std::uint8_t look, std::uint8_t bays, std::uint8_t fromFloor, std::uint8_t toFloor) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    const Vector3 low{0, from, 0}, high{0, to, 0};
    const Vector3 corners[] = {left + low, right + low, right + high, left + high};
    const std::uint8_t across[] = {0, bays, bays, 0}, up[] = {fromFloor, fromFloor, toFloor, toFloor};
    m.surfaces.resize(m.vertices.size());
    for (int i = 0; i < 4; ++i) {
        m.vertices.push_back(corners[i]);
        m.normals.push_back(outward);
        m.colors.push_back(color);
        m.surfaces.push_back({look, across[i], up[i]});
    }
    // Wound so that the edges' cross product points out of the wall.
    bool reversed =
        Vector3::Dot(Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]), outward) < 0;
    static constexpr std::uint32_t kForward[] = {0, 1, 2, 0, 2, 3}, kReversed[] = {0, 2, 1, 0, 3, 2};
    for (std::uint32_t i : reversed ? kReversed : kForward)
        m.indices.push_back(base + i);
}

// One wall: corners bottom-left, bottom-right (seen from outside), up to the roof line. The street
// storey is a band of its own, so the shade baked in at the foot of the wall stays at street level.
void AddWall(Mesh& m, Vector3 left, Vector3 right, float height, Vector3 outward, Color color,
             std::uint8_t look, float bayWidth, float floorHeight) {
    std::uint8_t bays = Count(Vector3::Distance(left, right), bayWidth);
    std::uint8_t floors = Count(height, floorHeight);
    if (floors < 2) {
        AddWallBand(m, left, right, 0, height, outward, color, look, bays, 0, floors);
        return;
    }
    const float street = height / static_cast<float>(floors);
    AddWallBand(m, left, right, 0, street, outward, color, look, bays, 0, 1);
    AddWallBand(m, left, right, street, height, outward, color, look, bays, 1, floors);
}

// A gable roof along the longer side, in tiles or slate.
void AddPitchedRoof(Mesh& m, const CityLayout::Building& b, size_t index) {
    static const Color kRoofs[] = {{0.62f, 0.3f, 0.22f, 1}, {0.36f, 0.38f, 0.42f, 1}, {0.5f, 0.26f, 0.2f, 1}};
    const Color tiles = kRoofs[index % 3];
    const bool alongX = b.sizeX >= b.sizeZ;
    const float overhang = 0.3f;
    const float half = (alongX ? b.sizeZ : b.sizeX) * 0.5f + overhang;
    const float length = (alongX ? b.sizeX : b.sizeZ) * 0.5f + overhang;
    const float rise = half * 0.6f, h = b.height;
    // Corners in the roof's own frame: u along the ridge, v across it.
    auto at = [&](float u, float v, float y) { return alongX ? Vector3{u, y, v} : Vector3{v, y, u}; };
    auto face = [&m](Vector3 a, Vector3 bb, Vector3 c, Vector3 d, Color color) {
        Vector3 normal = Vector3::Cross(c - a, d - bb).normalized();
        if (normal.y < 0)
            normal = normal * -1.f;
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        m.surfaces.resize(m.vertices.size());
        for (Vector3 v : {a, bb, c, d}) {
            m.vertices.push_back(v);
            m.normals.push_back(normal);
            m.colors.push_back(color);
            m.surfaces.push_back({});
        }
        bool reversed = Vector3::Dot(Vector3::Cross(bb - a, c - a), normal) < 0;
        static constexpr std::uint32_t kForward[] = {0, 1, 2, 0, 2, 3}, kReversed[] = {0, 2, 1, 0, 3, 2};
        for (std::uint32_t i : reversed ? kReversed : kForward)
            m.indices.push_back(base + i);
    };
    for (float side : {-1.f, 1.f})
        face(at(-length, side * half, h), at(length, side * half, h), at(length, 0, h + rise),
             at(-length, 0, h + rise), tiles);
    // The gable ends, in the wall's own plane, as triangles (the fourth corner repeats the apex).
    const Color gable = Darker(tiles, 0.55f);
    for (float end : {-1.f, 1.f}) {
        const float u = end * (length - overhang);
        Vector3 apex = at(u, 0, h + rise);
        Vector3 outward = alongX ? Vector3{end, 0, 0} : Vector3{0, 0, end};
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        m.surfaces.resize(m.vertices.size());
        for (Vector3 v : {at(u, -half + overhang, h), at(u, half - overhang, h), apex}) {
            m.vertices.push_back(v);
            m.normals.push_back(outward);
            m.colors.push_back(gable);
            m.surfaces.push_back({});
        }
        Vector3 a = m.vertices[base], bb = m.vertices[base + 1], c = m.vertices[base + 2];
        bool reversed = Vector3::Dot(Vector3::Cross(bb - a, c - a), outward) < 0;
        static constexpr std::uint32_t kForward[] = {0, 1, 2}, kReversed[] = {0, 2, 1};
        for (std::uint32_t i : reversed ? kReversed : kForward)
            m.indices.push_back(base + i);
    }
    // The eaves seen from the street below.
    const float spanX = 2 * (alongX ? length : half), spanZ = 2 * (alongX ? half : length);
    m.Append(MeshFactory::Quad(spanX, spanZ, Darker(tiles, 0.5f)), {0, h - 0.01f, 0},
             Quaternion::Euler(180, 0, 0));
    // A chimney on the ridge.
    m.Append(MeshFactory::Box({0.7f, rise * 0.7f + 1.f, 0.7f}, Darker(tiles, 0.8f)),
             at(length * 0.45f, half * 0.3f, h + rise * 0.55f + 0.3f));
}

// A water tank on legs, the old city's mark on its roofs.
void AddWaterTank(Mesh& m, Vector3 at) {
    const Color wood{0.46f, 0.32f, 0.22f, 1}, iron{0.25f, 0.25f, 0.27f, 1};
    for (float x : {-0.8f, 0.8f})
        for (float z : {-0.8f, 0.8f})
            m.Append(MeshFactory::Box({0.14f, 1.4f, 0.14f}, iron), at + Vector3{x, 0.7f, z});
    m.Append(MeshFactory::Cylinder(1.15f, 2.2f, 10, wood), at + Vector3{0, 1.4f, 0});
    m.Append(MeshFactory::Cylinder(0.6f, 0.5f, 10, iron), at + Vector3{0, 3.6f, 0});
}

void AddFlatRoof(Mesh& local, const CityLayout::Building& b, size_t index, Color wall, bool tower) {
    const float hx = b.sizeX * 0.5f, hz = b.sizeZ * 0.5f, h = b.height;
    Color roof = tower ? Color{0.42f, 0.46f, 0.5f, 1} : Color{0.5f, 0.48f, 0.46f, 1};
    local.Append(MeshFactory::Quad(b.sizeX, b.sizeZ, roof), {0, h, 0});
    // The parapet round the roof.
    Color rim = Darker(wall, 0.85f);
    float t = kParapetThickness, ph = kParapetHeight;
    local.Append(MeshFactory::Box({b.sizeX, ph, t}, rim), {0, h + ph * 0.5f, -hz + t * 0.5f});
    local.Append(MeshFactory::Box({b.sizeX, ph, t}, rim), {0, h + ph * 0.5f, hz - t * 0.5f});
    local.Append(MeshFactory::Box({t, ph, b.sizeZ - 2 * t}, rim), {-hx + t * 0.5f, h + ph * 0.5f, 0});
    local.Append(MeshFactory::Box({t, ph, b.sizeZ - 2 * t}, rim), {hx - t * 0.5f, h + ph * 0.5f, 0});
    if (b.sizeX <= 6 || b.sizeZ <= 6)
        return;
    // Machinery and stair houses on two buildings out of three.
    Color machine{0.62f, 0.62f, 0.6f, 1};
    if (index % 3 != 0) {
        float w = std::min(b.sizeX, b.sizeZ) * 0.25f;
        local.Append(MeshFactory::Box({w, 1.8f, w * 1.3f}, machine), {hx * 0.35f, h + 0.9f, -hz * 0.3f});
        if (index % 2 == 0)
            local.Append(MeshFactory::Box({w * 0.6f, 1.1f, w * 0.6f}, Darker(machine, 0.85f)),
                         {-hx * 0.4f, h + 0.55f, hz * 0.35f});
    }
    if (!tower && index % 4 == 1)
        AddWaterTank(local, {-hx * 0.45f, h, -hz * 0.4f});
    // Vents in a row.
    if (index % 5 == 2 || index % 5 == 4)
        for (int i = 0; i < 3; ++i)
            local.Append(MeshFactory::Cylinder(0.25f, 0.7f, 6, Darker(machine, 0.7f)),
                         {hx * (0.1f + 0.2f * static_cast<float>(i)), h, hz * 0.55f});
}

} // namespace

int BuildingMeshes::LookOf(int district, size_t index) {
    // Looks 6 and 7 are glass: the towers' own.
    static const int towers[] = {6, 7};
    static const int centre[] = {1, 4, 2, 8};
    static const int outskirts[] = {2, 3, 8, 1, 5};
    const int* looks = centre;
    size_t count = 4;
    if (district == 6) {
        looks = towers;
        // The count must match the chosen list, since the modulo in the return keeps the index
        // inside it. District 2, index 1 gives (3 + 2) % 5 = 0, which is look 2.
        count = 2;
    } else if (district != 0 && district != 1) {
        looks = outskirts;
        count = 5;
    }
    // Steps of 3 through a list of 2, 4 or 5 never give two neighbours the same look.
    return looks[(index * 3 + static_cast<size_t>(district)) % count];
}

Mesh BuildingMeshes::Building(const CityLayout::Building& b, size_t index) {
    int paletteSize = 0;
    const Color* palette = PaletteOf(b.district, paletteSize);
    Color wall = palette[(index * 5 + 1) % static_cast<size_t>(paletteSize)];
    auto look = static_cast<std::uint8_t>(LookOf(b.district, index));
    const bool tower = b.district == 6;
    const float bayWidth = tower ? 4.f : 2.8f + 0.5f * static_cast<float>(index % 3);
    const float floorHeight = tower ? 4.f : 3.1f + 0.25f * static_cast<float>(index % 2);

    Mesh local;
    const float hx = b.sizeX * 0.5f, hz = b.sizeZ * 0.5f, h = b.height;
    AddWall(local, {-hx, 0, -hz}, {hx, 0, -hz}, h, Vector3::back(), wall, look, bayWidth, floorHeight);
    AddWall(local, {hx, 0, -hz}, {hx, 0, hz}, h, Vector3::right(), wall, look, bayWidth, floorHeight);
    AddWall(local, {hx, 0, hz}, {-hx, 0, hz}, h, Vector3::forward(), wall, look, bayWidth, floorHeight);
    AddWall(local, {-hx, 0, hz}, {-hx, 0, -hz}, h, Vector3::left(), wall, look, bayWidth, floorHeight);
    const float street = h / static_cast<float>(std::max<int>(Count(h, floorHeight), 1));
    if (!tower) {
        // A cornice under the roof line and a string course over the shop fronts.
        Color ledge = Darker(wall, 0.8f);
        local.Append(MeshFactory::Box({b.sizeX + 0.5f, 0.4f, b.sizeZ + 0.5f}, ledge), {0, h - 0.2f, 0});
        if (h > street * 1.5f)
            local.Append(MeshFactory::Box({b.sizeX + 0.24f, 0.2f, b.sizeZ + 0.24f}, Darker(wall, 1.08f)),
                         {0, street, 0});
    }
    // Low houses off the tower district have a pitched roof on one in three; the rest are flat
    // with a parapet and what stands on city roofs.
    if (!tower && h <= 14 && index % 3 == 0)
        AddPitchedRoof(local, b, index);
    else
        AddFlatRoof(local, b, index, wall, tower);
    Mesh world;
    world.Append(local, b.centre, Quaternion::Euler(0, b.rotation, 0));
    return world;
}

} // namespace kerbside
