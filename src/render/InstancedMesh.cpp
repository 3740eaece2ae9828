/*
 * Draws many copies of one mesh with a single GL call. Upload sends the mesh once and records the
 * attribute layout in a vertex array; SetInstances then replaces the per-copy data as often as
 * needed, and Draw issues the call. Mesh data and per-copy data sit in separate buffers, so
 * changing the copies never touches the mesh.
 */
#include "render/InstancedMesh.hpp"

#include "core/Mesh.hpp"
#include "render/RenderVertex.hpp"
#include "render/RenderVertexLayout.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace kerbside {
namespace {

// Where the per-copy attributes live in the prop shader: four matrix columns, then the tint.
constexpr unsigned kWorldColumn0 = 5;
// Directly after the matrix, whose columns take 5 to 8.
constexpr unsigned kTint = 9;

// A mesh may have fewer normals or colours than vertices; the missing ones become straight up and
// white.
RenderVertex ToVertex(const Mesh& mesh, size_t i) {
    RenderVertex v{};
    Vector3 p = mesh.vertices[i];
    Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
    Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
    v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
    v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
    auto byte = [](float f) {
        // Clamped first, since a value outside 0..1 would not fit the byte; 0.5 becomes 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f));
    };
    v.color[0] = byte(c.r), v.color[1] = byte(c.g), v.color[2] = byte(c.b), v.color[3] = byte(c.a);
    return v;
}

} // namespace

InstancedMesh::~InstancedMesh() {
    if (m_array)
        glDeleteVertexArrays(1, &m_array);
    unsigned buffers[] = {m_vertices, m_indices, m_instances};
    for (unsigned b : buffers)
        if (b)
            glDeleteBuffers(1, &b);
}

void InstancedMesh::Upload(const Mesh& mesh) {
    std::vector<RenderVertex> vertices(mesh.vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = ToVertex(mesh, i);
    glGenVertexArrays(1, &m_array);
    glGenBuffers(1, &m_vertices);
    glGenBuffers(1, &m_indices);
    glGenBuffers(1, &m_instances);
    glBindVertexArray(m_array);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(RenderVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    RenderVertexLayout::EnableShape();
    // The vertex array remembers its index buffer, so this binding has to happen while the array
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, m_instances);
    const GLsizei instanceStride = sizeof(Instance);
    // An attribute holds at most four floats, so the matrix goes in as four columns, 16 bytes
    // apart.
    for (unsigned column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kWorldColumn0 + column);
        glVertexAttribPointer(
            kWorldColumn0 + column, 4, GL_FLOAT, GL_FALSE, instanceStride,
            reinterpret_cast<void*>(offsetof(Instance, world) + column * 4 * sizeof(float)));
        // A divisor of 1 moves on once per copy instead of once per vertex.
        glVertexAttribDivisor(kWorldColumn0 + column, 1);
    }
    glEnableVertexAttribArray(kTint);
    glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, instanceStride,
                          reinterpret_cast<void*>(offsetof(Instance, tint)));
    glVertexAttribDivisor(kTint, 1);
    glBindVertexArray(0);
    m_indexCount = static_cast<int>(mesh.indices.size());
}

void InstancedMesh::SetInstances(const std::vector<Instance>& instances) {
    // Stored before the early return, so that an empty list makes Draw draw nothing.
    m_instanceCount = static_cast<int>(instances.size());
    if (instances.empty() || !m_instances)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, m_instances);
    const size_t bytes = instances.size() * sizeof(Instance);
    // Grows to at least double, so a slowly rising count seldom reallocates: with room for 1000
    // bytes, a need of 1100 allocates 2000. The buffer keeps its name, so the layout recorded in
    // Upload stays valid.
    if (bytes > m_instanceCapacity) {
        m_instanceCapacity = std::max(bytes, m_instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

int InstancedMesh::Draw(int copies) const {
    // Never more copies than SetInstances was last given.
    copies = std::min(copies, m_instanceCount);
    if (copies <= 0 || !m_array)
        return 0;
    glBindVertexArray(m_array);
    glDrawElementsInstanced(GL_TRIANGLES, m_indexCount, GL_UNSIGNED_INT, nullptr, copies);
    // The number of triangles drawn: 36 indices and 10 copies give 120.
    return m_indexCount / 3 * copies;
}

} // namespace kerbside
