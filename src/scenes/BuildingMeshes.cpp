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

std::uint8_t Count(float length, float unit) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(length / unit), 1L, 255L));
}

// One wall: corners bottom-left, bottom-right (seen from outside), up to the roof line.
void AddWall(Mesh& m, Vector3 left, Vector3 right, float height, Vector3 outward, Color color,
             std::uint8_t look, float bayWidth, float floorHeight) {
    std::uint8_t bays = Count(Vector3::Distance(left, right), bayWidth);
    std::uint8_t floors = Count(height, floorHeight);
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    const Vector3 up{0, height, 0};
    const Vector3 corners[] = {left, right, right + up, left + up};
    const std::uint8_t across[] = {0, bays, bays, 0}, high[] = {0, 0, floors, floors};
    m.surfaces.resize(m.vertices.size());
    for (int i = 0; i < 4; ++i) {
        m.vertices.push_back(corners[i]);
        m.normals.push_back(outward);
        m.colors.push_back(color);
        m.surfaces.push_back({look, across[i], high[i]});
    }
    // Wound so that the edges' cross product points out of the wall.
    bool reversed =
        Vector3::Dot(Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]), outward) < 0;
    static constexpr std::uint32_t kForward[] = {0, 1, 2, 0, 2, 3}, kReversed[] = {0, 2, 1, 0, 3, 2};
    for (std::uint32_t i : reversed ? kReversed : kForward)
        m.indices.push_back(base + i);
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
    Color roof = tower ? Color{0.42f, 0.46f, 0.5f, 1} : Color{0.5f, 0.48f, 0.46f, 1};
    local.Append(MeshFactory::Quad(b.sizeX, b.sizeZ, roof), {0, h, 0});
    // The parapet round the roof.
    Color rim = Darker(wall, 0.85f);
    float t = kParapetThickness, ph = kParapetHeight;
    local.Append(MeshFactory::Box({b.sizeX, ph, t}, rim), {0, h + ph * 0.5f, -hz + t * 0.5f});
    local.Append(MeshFactory::Box({b.sizeX, ph, t}, rim), {0, h + ph * 0.5f, hz - t * 0.5f});
    local.Append(MeshFactory::Box({t, ph, b.sizeZ - 2 * t}, rim), {-hx + t * 0.5f, h + ph * 0.5f, 0});
    local.Append(MeshFactory::Box({t, ph, b.sizeZ - 2 * t}, rim), {hx - t * 0.5f, h + ph * 0.5f, 0});
    // Machinery and stair houses on two buildings out of three.
    if (index % 3 != 0 && b.sizeX > 6 && b.sizeZ > 6) {
        Color machine{0.62f, 0.62f, 0.6f, 1};
        float w = std::min(b.sizeX, b.sizeZ) * 0.25f;
        local.Append(MeshFactory::Box({w, 1.8f, w * 1.3f}, machine), {hx * 0.35f, h + 0.9f, -hz * 0.3f});
        if (index % 2 == 0)
            local.Append(MeshFactory::Box({w * 0.6f, 1.1f, w * 0.6f}, Darker(machine, 0.85f)),
                         {-hx * 0.4f, h + 0.55f, hz * 0.35f});
    }
    Mesh world;
    world.Append(local, b.centre, Quaternion::Euler(0, b.rotation, 0));
    return world;
}

} // namespace kerbside
