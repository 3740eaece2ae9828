#pragma once

#include <memory>

#include "core/Mesh.hpp"
#include "physics/Collider.hpp"

namespace kerbside {

// A triangle-mesh shape (static ground, roads, ramps); convex hulls for moving bodies.
class MeshCollider : public Collider {
  public:
    WatchedField<std::shared_ptr<const Mesh>, Component> sharedMesh{this};
    WatchedField<bool, Component> convex{this, false};
};

} // namespace kerbside
