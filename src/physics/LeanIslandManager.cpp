#include "physics/LeanIslandManager.hpp"

#include "physics/LeanDynamicsWorld.hpp"

namespace kerbside {

// Bullet numbers the objects that join islands in world order and resets the solver's marks of
// every object; a standing object's marks are never read, so only the moving ones are visited.
void LeanIslandManager::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    int index = 0;
    for (btCollisionObject* object : m_world.MovingObjects()) {
        if (!object->isStaticOrKinematicObject())
            object->setIslandTag(index++);
        object->setCompanionId(-1);
        object->setHitFraction(btScalar(1));
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
}

void LeanIslandManager::storeIslandActivationState(btCollisionWorld*) {
    int index = 0;
    for (btCollisionObject* object : m_world.MovingObjects()) {
        if (!object->isStaticOrKinematicObject()) {
            object->setIslandTag(getUnionFind().find(index));
            // The island builder finds each object again by its place in the world's array.
            getUnionFind().getElement(index).m_sz = object->getWorldArrayIndex();
            object->setCompanionId(-1);
            ++index;
        } else {
            object->setIslandTag(-1);
            object->setCompanionId(-2);
        }
    }
}

} // namespace kerbside
