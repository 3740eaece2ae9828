#pragma once

#include "physics/LayerMatrix.hpp"

#include <btBulletCollisionCommon.h>

namespace kerbside {

// Decides which pairs of collision objects Bullet looks at: the groups (triggers never pair with
// triggers, standing triggers never with the static world), the layer matrix, and never a body
// with a trigger that rides on it.
class BroadphaseFilter final : public btOverlapFilterCallback {
  public:
    explicit BroadphaseFilter(const LayerMatrix& layers) : m_layers(layers) {}

    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

  private:
    const LayerMatrix& m_layers;
};

} // namespace kerbside
