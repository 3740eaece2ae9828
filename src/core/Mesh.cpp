/*
 * Merges one mesh into another under a pose and scale, and measures the box around a mesh's
 * vertices.
 */
#include "core/Mesh.hpp"

#include <algorithm>

namespace kerbside {

void Mesh::Append(const Mesh& other, Vector3 position, Quaternion rotation, Vector3 scale) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    if (!other.surfaces.empty() || !surfaces.empty()) {
        // Must run before the new vertices are added: the size is still the old count, so unmarked
        // old corners get plain marks and the new marks line up with the new vertices.
        surfaces.resize(vertices.size());
        for (size_t i = 0; i < other.vertices.size(); ++i)
            surfaces.push_back(i < other.surfaces.size() ? other.surfaces[i] : SurfaceMark{});
    }
    for (size_t i = 0; i < other.vertices.size(); ++i) {
        vertices.push_back(position + rotation * Vector3::Scale(other.vertices[i], scale));
        Vector3 n = i < other.normals.size() ? other.normals[i] : Vector3::up();
        normals.push_back((rotation * n).normalized());
        colors.push_back(i < other.colors.size() ? other.colors[i] : Color::White());
    }
    // The other mesh counts from its own start: with 8 vertices already here, its index 2 becomes
    // 10.
    for (std::uint32_t index : other.indices)
        indices.push_back(base + index);
}

void Mesh::Bounds(Vector3& min, Vector3& max) const {
    if (vertices.empty()) {
        min = max = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box unless the mesh reaches it.
    min = max = vertices.front();
    for (const Vector3& v : vertices) {
        min = {std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z)};
        max = {std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z)};
    }
}

} // namespace kerbside
