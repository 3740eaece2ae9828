/*
 * Describes a RenderVertex buffer to GL through one helper, so both layouts share the 32-byte
 * stride.
 */
#include "render/RenderVertexLayout.hpp"

#include "render/RenderVertex.hpp"

#include <epoxy/gl.h>

#include <cstddef>

namespace kerbside {
namespace {

constexpr auto kStride = static_cast<GLsizei>(sizeof(RenderVertex));

// The pointer call records the buffer bound at that moment, so the array and its buffer must be
// bound first; the last argument is then a byte offset.
void Attribute(GLuint index, GLint size, GLenum type, GLboolean normalized, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, normalized, kStride, reinterpret_cast<void*>(offset));
}

} // namespace

void RenderVertexLayout::EnableShape() {
    Attribute(0, 3, GL_FLOAT, GL_FALSE, offsetof(RenderVertex, position));
    Attribute(1, 3, GL_FLOAT, GL_FALSE, offsetof(RenderVertex, normal));
    Attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(RenderVertex, color));
}

void RenderVertexLayout::EnableAll() {
    EnableShape();
    Attribute(3, 1, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(RenderVertex, unlit));
    // Not normalised: a byte of 7 reaches the shader as 7.0, whereas colour bytes are divided by
    // 255.
    Attribute(4, 3, GL_UNSIGNED_BYTE, GL_FALSE, offsetof(RenderVertex, facade));
}

} // namespace kerbside
