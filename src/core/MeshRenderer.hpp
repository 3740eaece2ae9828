#pragma once

#include <memory>

#include "core/Color.hpp"
#include "core/Component.hpp"
#include "core/Mesh.hpp"

namespace kerbside {

// Draws a mesh at its object's pose while enabled and active.
class MeshRenderer : public Component {
  public:
    std::shared_ptr<const Mesh> mesh;
    // Multiplied with the vertex colours (traffic lights change their lamps this way).
    Color tint = Color::White();
    // Lamps and signs glow: they are drawn without shading.
    bool unlit = false;

    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<const Mesh> m) : mesh(std::move(m)) {}
};

} // namespace kerbside
