#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace kerbside {

class LeanDynamicsWorld;

// Bullet's island manager, told which objects may move. Standing objects never join an island:
// Bullet only marks them "no island" again and again each step, and here they keep that mark
// from when they came in, so the islands are built from the moving objects alone.
class LeanIslandManager final : public btSimulationIslandManager {
  public:
    explicit LeanIslandManager(LeanDynamicsWorld& world) : m_world(world) {}

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;

  private:
    LeanDynamicsWorld& m_world;
};

} // namespace kerbside
