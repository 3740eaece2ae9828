#pragma once

#include "physics/Collider.hpp"
#include "physics/LayerMatrix.hpp"

#include <btBulletCollisionCommon.h>

namespace kerbside {

// The nearest solid collider along a ray: triggers, colliders that no longer take part, the
// object to skip (a car's own body under its wheels) and layers the ray does not see are passed by.
class SolidRayCallback final : public btCollisionWorld::ClosestRayResultCallback {
  public:
    static constexpr int kNoLayer = -1;

    // `recheck`: also pass colliders hidden or disabled since the last step (a ray cast between
    // steps; the wheels cast right after the world was brought up to date and need not).
    SolidRayCallback(const btVector3& from, const btVector3& to, unsigned layerMask,
                     const LayerMatrix* layers, int rayLayer, const btCollisionObject* skip, bool recheck);

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

    Collider* hitCollider() const { return m_hitCollider; }
    // Passes every collider that moves with a rigid body (cars, crates): only the fixed scenery stops the
    // ray.
    void SkipBodies() { m_skipBodies = true; }

  private:
    unsigned m_layerMask;
    const LayerMatrix* m_layers;
    int m_rayLayer;
    const btCollisionObject* m_skip;
    bool m_recheck;
    bool m_skipBodies = false;
    Collider* m_hitCollider = nullptr;
};

} // namespace kerbside
