#pragma once

namespace kerbside {

// Tells the bound vertex array how a RenderVertex buffer (bound as GL_ARRAY_BUFFER) is laid out,
// attribute by attribute as the shaders number them.
class RenderVertexLayout {
  public:
    // Position, normal and colour (attributes 0–2): what every lit mesh needs.
    static void EnableShape();
    // The shape plus the unlit flag and the facade look (attributes 3–4), for the world's batches.
    static void EnableAll();
};

} // namespace kerbside
