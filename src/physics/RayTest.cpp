/*
 * Casts a ray against boxes and spheres in closed form and leaves other shapes to Bullet. Each
 * Cast builds a short-lived RayTest and hands it to the broadphase or to the gathered solids,
 * which offer it candidate objects through process. TestShape walks down compounds, carrying the
 * world pose and child index, and picks the test by shape type. Hits end in the caller's callback,
 * whose m_closestHitFraction is the shared state: an accepted hit can shrink it, and later tests
 * drop what lies beyond.
 */
#include "physics/RayTest.hpp"

#include <cmath>

namespace kerbside {
namespace {

// Passes the hits of one compound child on, naming the child as Bullet's compound test does.
class ChildResult final : public btCollisionWorld::RayResultCallback {
  public:
    ChildResult(btCollisionWorld::RayResultCallback& user, int child) : m_user(user), m_child(child) {
        m_closestHitFraction = user.m_closestHitFraction;
        m_flags = user.m_flags;
    }
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // This lives on the stack, so a callback must not keep the pointer after the call. It
        // replaces any triangle index Bullet had set with the child index.
        btCollisionWorld::LocalShapeInfo info{-1, m_child};
        r.m_localShapeInfo = &info;
        m_user.addSingleResult(r, normalInWorldSpace);
        // The caller decides whether a hit counts, so its fraction is copied back; if it passes a
        // hit by, the search range stays as it was.
        m_closestHitFraction = m_user.m_closestHitFraction;
        return m_closestHitFraction;
    }

  private:
    btCollisionWorld::RayResultCallback& m_user;
    int m_child;
};

} // namespace

RayTest::RayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
    : m_from(from), m_to(to), m_result(result) {
    btVector3 direction = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
        // A zero component gets a huge inverse instead of a division by zero.
        m_rayDirectionInverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // With a unit direction this is the ray's length, which bounds the broadphase search.
    m_lambda_max = direction.dot(to - from);
}

void RayTest::Cast(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                   btCollisionWorld::RayResultCallback& result) {
    // A ray without length has no direction to normalize, so it reports nothing.
    if ((to - from).length2() == 0)
        return;
    RayTest test(from, to, result);
    const_cast<btCollisionWorld&>(world).getBroadphase()->rayTest(from, to, test);
}

void RayTest::Cast(const NearbySolids& solids, const btVector3& from, const btVector3& to,
                   btCollisionWorld::RayResultCallback& result) {
    if ((to - from).length2() == 0)
        return;
    RayTest test(from, to, result);
    solids.RayTest(from, test);
}

bool RayTest::process(const btBroadphaseProxy* proxy) {
    // Nothing can be nearer than fraction 0.
    if (m_result.m_closestHitFraction == btScalar(0))
        return false;
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!m_result.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
        return true;
    TestShape(*object, *object->getCollisionShape(), object->getWorldTransform(), -1);
    return true;
}

void RayTest::TestShape(const btCollisionObject& object, const btCollisionShape& shape,
                        const btTransform& pose, int child) {
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        TestBox(object, static_cast<const btBoxShape&>(shape), pose, child);
        break;
    case SPHERE_SHAPE_PROXYTYPE:
        TestSphere(object, static_cast<const btSphereShape&>(shape), pose, child);
        break;
    case COMPOUND_SHAPE_PROXYTYPE: {
        auto& compound = static_cast<const btCompoundShape&>(shape);
        // Poses multiply down the tree, so nested compounds work; a hit then carries its index
        // within the innermost one.
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            TestShape(object, *compound.getChildShape(i), pose * compound.getChildTransform(i), i);
        break;
    }
    default:
        TestOther(object, shape, pose, child);
        break;
    }
}

void RayTest::TestBox(const btCollisionObject& object, const btBoxShape& box, const btTransform& pose,
                      int child) {
    // Slabs in the box's own frame; the margin is part of the box.
    btVector3 p = pose.invXform(m_from);
    // Not normalized, so each t below is a fraction of the ray, comparable with
    // m_closestHitFraction.
    btVector3 d = pose.invXform(m_to) - p;
    btVector3 half = box.getHalfExtentsWithMargin();
    btScalar enter = -1, leave = m_result.m_closestHitFraction;
    int face = -1;
    btScalar faceSign = 0;
    for (int a = 0; a < 3; ++a) {
        // Parallel to this pair of faces: the ray misses if it starts outside them, otherwise this
        // axis sets no limit.
        if (std::fabs(d[a]) < btScalar(1e-12)) {
            if (p[a] < -half[a] || p[a] > half[a])
                return;
            continue;
        }
        // With half 1, p -3 and d 4, t1 is 0.5 and t2 is 1: the ray enters through the negative
        // face halfway along.
        btScalar t1 = (-half[a] - p[a]) / d[a];
        btScalar t2 = (half[a] - p[a]) / d[a];
        btScalar sign = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > enter) {
            enter = t1;
            face = a;
            faceSign = sign;
        }
        if (t2 < leave)
            leave = t2;
        // The ray leaves one slab before it enters another, or the box lies beyond the nearest
        // hit.
        if (enter > leave)
            return;
    }
    if (face < 0 || enter < 0)
        return; // no face crossed, or the ray starts inside
    btVector3 normal(0, 0, 0);
    normal[face] = faceSign;
    Report(object, child, enter, pose.getBasis() * normal);
}

void RayTest::TestSphere(const btCollisionObject& object, const btSphereShape& sphere,
                         const btTransform& pose, int child) {
    btVector3 centre = pose.getOrigin();
    btVector3 d = m_to - m_from;
    btVector3 m = m_from - centre;
    btScalar r = sphere.getRadius();
    btScalar a = d.dot(d);
    btScalar b = m.dot(d);
    btScalar c = m.dot(m) - r * r;
    if (c < 0)
        return; // starts inside
    btScalar discriminant = b * b - a * c;
    // The line misses the sphere, or the ray starts outside and heads away from it.
    if (discriminant < 0 || b > 0)
        return;
    // The smaller root is the entry point. For m (-3,0,0), d (4,0,0) and r 1: a 16, b -12, c 8,
    // discriminant 16, so t = (12 - 4) / 16 = 0.5.
    btScalar t = (-b - std::sqrt(discriminant)) / a;
    if (t < 0 || t > m_result.m_closestHitFraction)
        return;
    Report(object, child, t, (m + d * t).normalized());
}

void RayTest::TestOther(const btCollisionObject& object, const btCollisionShape& shape,
                        const btTransform& pose, int child) {
    btTransform from(btQuaternion::getIdentity(), m_from), to(btQuaternion::getIdentity(), m_to);
    auto* o = const_cast<btCollisionObject*>(&object);
    if (child < 0) {
        btCollisionWorld::rayTestSingle(from, to, o, &shape, pose, m_result);
        return;
    }
    // Bullet sees only the child's shape here, so the wrapper puts the child index back into its
    // hits.
    ChildResult result(m_result, child);
    btCollisionWorld::rayTestSingle(from, to, o, &shape, pose, result);
}

void RayTest::Report(const btCollisionObject& object, int child, btScalar fraction, const btVector3& normal) {
    if (fraction > m_result.m_closestHitFraction)
        return;
    btCollisionWorld::LocalShapeInfo info{-1, child};
    btCollisionWorld::LocalRayResult r(&object, child >= 0 ? &info : nullptr, normal, fraction);
    m_result.addSingleResult(r, true);
}

} // namespace kerbside
