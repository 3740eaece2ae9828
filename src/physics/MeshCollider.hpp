#pragma once

#include <memory>

#include "core/Mesh.hpp"
#include "physics/Collider.hpp"

namespace kerbside {

// A triangle-mesh shape (static ground, roads, ramps); convex hulls for moving bodies.
class MeshCollider : public Collider {
public:
    std::shared_ptr<const Mesh> sharedMesh;
    bool convex = false;
};

} // namespace kerbside
