#pragma once

#include "render/Matrix4.hpp"
#include "render/ParticleField.hpp"
#include "render/ShaderProgram.hpp"
#include "render/ViewPoint.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace kerbside {

// Draws every live particle of a field in one call: each is a small quad facing the eye (sparks
// stretched along their flight, coins narrowed as they spin), written afresh each frame into one
// vertex buffer, farthest first, and blended over the world without writing depth.
class ParticleRenderer {
  public:
    struct Vertex {
        float position[3];
        float corner[2]; // -1..1 across the quad
        std::uint8_t color[4];
        float look; // 0 dust, 1 spark, 2 coin
    };

    // A puff of tyre smoke or dust: drawn as a soft round billboard of this diameter and colour.
    struct Puff {
        Vector3 centre;
        float size;
        Color color;
    };
    // At most this many puffs are drawn in a frame (the nearest are kept when there are more).
    static constexpr int kPuffCapacity = 256;

    ParticleRenderer() = default;
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    // Needs the GL context current.
    bool Init(bool openGlEs, std::string& error);
    // The quads of this frame's puffs and particles as seen from the view (no GL; no particles when
    // field is null).
    void Prepare(const ParticleField* field, const std::vector<Puff>& puffs, const ViewPose& view);
    // Draws what Prepare left into the bound framebuffer, over its depth; returns the draw calls made.
    int Draw(const Matrix4& viewProjection);
    int quadCount() const { return static_cast<int>(m_vertices.size() / 4); }
    const std::vector<Vertex>& vertices() const { return m_vertices; }

  private:
    void AddQuad(Vector3 centre, Vector3 across, Vector3 along, Color color, float look);
    void AddPuffs(const std::vector<Puff>& puffs, const ViewPose& view);

    ShaderProgram m_program;
    int m_uViewProjection = -1;
    unsigned m_array = 0, m_vertexBuffer = 0, m_indexBuffer = 0;
    std::vector<Vertex> m_vertices;
    std::vector<std::uint32_t> m_order;
    std::vector<float> m_distances;
    std::vector<std::uint32_t> m_puffOrder;
    std::vector<float> m_puffDistances;
};

} // namespace kerbside
