#pragma once

#include <vector>

#include <btBulletDynamicsCommon.h>

namespace kerbside {

// Bullet's dynamics world that leaves the standing scenery alone between steps. Bullet's own world
// walks every collision object several times a step (bounds, kinematic state, islands), although
// the thousands of kerbs, walls and trigger volumes of a city never move and never join an island.
// This one keeps the short list of objects that can move (every rigid body, every object not
// flagged static) in world order and does exactly the same per-object work on just those, so a
// step gives the very same result as Bullet's own while its cost no longer grows with the city.
class LeanDynamicsWorld final : public btDiscreteDynamicsWorld {
  public:
    LeanDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                      btCollisionConfiguration* configuration);
    ~LeanDynamicsWorld() override;

    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

    void updateAabbs() override;

    // The objects that may move, in the order of the world's object array.
    const std::vector<btCollisionObject*>& MovingObjects();

  protected:
    void saveKinematicState(btScalar timeStep) override;

  private:
    static bool CanMove(const btCollisionObject& object);
    bool IsInWorld(const btCollisionObject& object) const;
    void Enlist(btCollisionObject& object);
    void Delist(btCollisionObject& object);

    std::vector<btCollisionObject*> m_moving;
    bool m_orderStale = false;
};

} // namespace kerbside
