#pragma once

#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

namespace kerbside {

// What a broadphase holds within one box (around a car's wheels), gathered once and then walked
// by several short rays in place of the whole broadphase. The objects are kept in the order the
// broadphase's own ray walk meets them, and each ray passes the same bounds test on each of them,
// so a ray meets the same objects in the same order as through the broadphase: ties between
// equally near hits fall the same way.
class NearbySolids {
  public:
    NearbySolids();

    // Gathers what overlaps [min, max]; false (and nothing gathered) for another kind of broadphase.
    bool Gather(const btBroadphaseInterface* broadphase, const btVector3& min, const btVector3& max);
    // Both ends lie well inside the gathered box, so the ray can meet nothing outside it.
    bool Covers(const btVector3& from, const btVector3& to) const;
    // Hands the callback each gathered object whose bounds the ray crosses.
    void RayTest(const btVector3& from, btBroadphaseRayCallback& callback) const;
    size_t size() const { return m_proxies.size(); }

  private:
    void GatherTree(const btDbvt& tree);

    bool m_gathered = false;
    btDbvtVolume m_box;
    btVector3 m_innerMin;
    btVector3 m_innerMax;
    std::vector<btBroadphaseProxy*> m_proxies;
    std::vector<const btDbvtNode*> m_stack;
};

} // namespace kerbside
