#pragma once

#include "physics/NearbySolids.hpp"

#include <btBulletCollisionCommon.h>

namespace kerbside {

// A ray cast through a collision world that hits boxes and spheres exactly. Bullet's own ray test
// treats them as general convex shapes and, on large boxes such as a ground slab, misses them or
// lands centimetres off; here boxes and spheres (also inside compounds) are solved in closed form
// and only other shapes (meshes, hulls) go to Bullet's test. A ray that starts inside a shape does
// not hit that shape.
class RayTest final : public btBroadphaseRayCallback {
  public:
    static void Cast(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                     btCollisionWorld::RayResultCallback& result);
    // The same cast through the objects gathered around the ray instead of the whole broadphase.
    static void Cast(const NearbySolids& solids, const btVector3& from, const btVector3& to,
                     btCollisionWorld::RayResultCallback& result);

    bool process(const btBroadphaseProxy* proxy) override;

  private:
    RayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result);

    void TestShape(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose,
                   int child);
    void TestBox(const btCollisionObject& object, const btBoxShape& box, const btTransform& pose, int child);
    void TestSphere(const btCollisionObject& object, const btSphereShape& sphere, const btTransform& pose,
                    int child);
    void TestOther(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose,
                   int child);
    void Report(const btCollisionObject& object, int child, btScalar fraction, const btVector3& normal);

    btVector3 m_from;
    btVector3 m_to;
    btCollisionWorld::RayResultCallback& m_result;
};

} // namespace kerbside
