#pragma once

#include <cstdint>
#include <vector>

#include "core/Color.hpp"
#include "core/Quaternion.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

// A low-poly triangle mesh with a colour per vertex (flat-shaded: vertices are not shared between
// faces of different normals).
struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;

    bool empty() const { return indices.empty(); }
    size_t triangleCount() const { return indices.size() / 3; }
    // Appends another mesh moved by a pose and scale.
    void Append(const Mesh& other, Vector3 position = {}, Quaternion rotation = {}, Vector3 scale = Vector3::one());
    void Bounds(Vector3& min, Vector3& max) const;
};

} // namespace kerbside
