#pragma once

#include "core/Color.hpp"
#include "render/Matrix4.hpp"

#include <vector>

namespace kerbside {

struct Mesh;

// One mesh drawn many times in one call: its vertices once on the GPU, and per copy a world
// matrix and a tint, streamed each frame for the copies that are to be drawn.
class InstancedMesh {
  public:
    struct Instance {
        Matrix4 world;
        float tint[4];
    };

    InstancedMesh() = default;
    ~InstancedMesh();
    InstancedMesh(const InstancedMesh&) = delete;
    InstancedMesh& operator=(const InstancedMesh&) = delete;

    // Needs the GL context current.
    void Upload(const Mesh& mesh);
    // Hands this frame's copies to the GPU (call once a frame, before drawing).
    void SetInstances(const std::vector<Instance>& instances);
    // Returns the triangles drawn (nothing when there are no copies); the first `copies` only
    // when given.
    int Draw() const { return Draw(m_instanceCount); }
    int Draw(int copies) const;
    int instanceCount() const { return m_instanceCount; }
    int triangleCount() const { return m_indexCount / 3; }

  private:
    unsigned m_array = 0, m_vertices = 0, m_indices = 0, m_instances = 0;
    int m_indexCount = 0;
    int m_instanceCount = 0;
    size_t m_instanceCapacity = 0;
};

} // namespace kerbside
