#include "physics/LeanDynamicsWorld.hpp"

#include <algorithm>
#include <new>

#include "physics/LeanIslandManager.hpp"

namespace kerbside {

LeanDynamicsWorld::LeanDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                     btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    // The base made its own island manager and owns it: swap in ours, made the way it frees one.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    void* memory = btAlignedAlloc(sizeof(LeanIslandManager), 16);
    m_islandManager = new (memory) LeanIslandManager(*this);
}

LeanDynamicsWorld::~LeanDynamicsWorld() = default;

bool LeanDynamicsWorld::CanMove(const btCollisionObject& object) {
    // Every rigid body counts, whatever its flags: Bullet lets a body turn kinematic while in.
    return btRigidBody::upcast(&object) != nullptr || !object.isStaticObject();
}

bool LeanDynamicsWorld::IsInWorld(const btCollisionObject& object) const {
    int index = object.getWorldArrayIndex();
    return index >= 0 && index < m_collisionObjects.size() && m_collisionObjects[index] == &object;
}

void LeanDynamicsWorld::Enlist(btCollisionObject& object) {
    if (!CanMove(object) || !IsInWorld(object))
        return;
    if (std::find(m_moving.begin(), m_moving.end(), &object) != m_moving.end())
        return;
    m_moving.push_back(&object);
    m_orderStale = true;
}

void LeanDynamicsWorld::Delist(btCollisionObject& object) {
    // Taking an object out moves the world's last one into its place.
    m_orderStale = true;
    auto at = std::find(m_moving.begin(), m_moving.end(), &object);
    if (at != m_moving.end())
        m_moving.erase(at);
}

void LeanDynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    Enlist(*object);
}

void LeanDynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    Delist(*object);
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void LeanDynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    Enlist(*body);
}

void LeanDynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    Enlist(*body);
}

void LeanDynamicsWorld::removeRigidBody(btRigidBody* body) {
    Delist(*body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

const std::vector<btCollisionObject*>& LeanDynamicsWorld::MovingObjects() {
    if (m_orderStale) {
        std::sort(m_moving.begin(), m_moving.end(),
                  [](const btCollisionObject* a, const btCollisionObject* b) {
                      return a->getWorldArrayIndex() < b->getWorldArrayIndex();
                  });
        m_orderStale = false;
    }
    return m_moving;
}

// Standing objects are asleep for good, so Bullet's walk would skip each of them; the order of
// the moving ones is kept, as the broadphase files moved bounds in the order it is told them.
void LeanDynamicsWorld::updateAabbs() {
    if (getForceUpdateAllAabbs()) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    for (btCollisionObject* object : MovingObjects())
        if (object->isActive())
            updateSingleAabb(object);
}

void LeanDynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (btCollisionObject* object : MovingObjects()) {
        btRigidBody* body = btRigidBody::upcast(object);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

} // namespace kerbside
