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
    // Where a corner lies on a building's facade: the facade's look (0: a plain surface) and the
    // corner's place on it counted in window bays across and floors up, so the facade's pattern
    // follows the face exactly.
    struct SurfaceMark {
        std::uint8_t style = 0;
        std::uint8_t across = 0;
        std::uint8_t up = 0;
    };

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    // One per vertex, or none at all when every surface is plain.
    std::vector<SurfaceMark> surfaces;

    bool empty() const { return indices.empty(); }
    size_t triangleCount() const { return indices.size() / 3; }
    // Appends another mesh moved by a pose and scale.
    void Append(const Mesh& other, Vector3 position = {}, Quaternion rotation = {},
                Vector3 scale = Vector3::one());
    void Bounds(Vector3& min, Vector3& max) const;
};

} // namespace kerbside
