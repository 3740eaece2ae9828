#pragma once

#include <cstdint>

namespace kerbside {

// One vertex as the GPU reads it: position and normal as floats, colour as bytes, and a flag for
// glowing (unshaded) geometry, so static batches can mix lit and unlit meshes in one draw; then the
// facade look and the corner's place on the facade in bays and floors (see Mesh::SurfaceMark).
struct RenderVertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    std::uint8_t unlit;
    std::uint8_t facade[3];
};

static_assert(sizeof(RenderVertex) == 32, "the vertex layout is shared with the shaders");

} // namespace kerbside
