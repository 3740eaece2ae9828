#include "physics/NearbySolids.hpp"

#include <LinearMath/btAabbUtil2.h>

namespace kerbside {
namespace {

// Room between the rays and the box's sides, far above any rounding of the rays' ends.
constexpr btScalar kSlack = 0.02f;
constexpr size_t kTypicalCount = 64;

} // namespace

NearbySolids::NearbySolids() : m_box(btDbvtVolume::FromMM(btVector3(0, 0, 0), btVector3(0, 0, 0))) {
    m_proxies.reserve(kTypicalCount);
    m_stack.reserve(kTypicalCount);
}

bool NearbySolids::Gather(const btBroadphaseInterface* broadphase, const btVector3& min,
                          const btVector3& max) {
    m_proxies.clear();
    auto* dbvt = dynamic_cast<const btDbvtBroadphase*>(broadphase);
    m_gathered = dbvt != nullptr;
    if (!m_gathered)
        return false;
    const btVector3 slack(kSlack, kSlack, kSlack);
    m_innerMin = min;
    m_innerMax = max;
    m_box = btDbvtVolume::FromMM(min - slack, max + slack);
    // The broadphase's ray walk goes through the moving set first, then the standing one.
    GatherTree(dbvt->m_sets[0]);
    GatherTree(dbvt->m_sets[1]);
    return true;
}

// Depth first, second child first, as the ray walk goes: of any two objects both meet, the
// walk and this list have them in the same order.
void NearbySolids::GatherTree(const btDbvt& tree) {
    if (!tree.m_root)
        return;
    m_stack.clear();
    m_stack.push_back(tree.m_root);
    while (!m_stack.empty()) {
        const btDbvtNode* node = m_stack.back();
        m_stack.pop_back();
        if (!Intersect(node->volume, m_box))
            continue;
        if (node->isinternal()) {
            m_stack.push_back(node->childs[0]);
            m_stack.push_back(node->childs[1]);
        } else {
            m_proxies.push_back(static_cast<btBroadphaseProxy*>(node->data));
        }
    }
}

bool NearbySolids::Covers(const btVector3& from, const btVector3& to) const {
    auto inside = [this](const btVector3& p) {
        return p.x() >= m_innerMin.x() && p.y() >= m_innerMin.y() && p.z() >= m_innerMin.z() &&
               p.x() <= m_innerMax.x() && p.y() <= m_innerMax.y() && p.z() <= m_innerMax.z();
    };
    return m_gathered && inside(from) && inside(to);
}

void NearbySolids::RayTest(const btVector3& from, btBroadphaseRayCallback& callback) const {
    for (btBroadphaseProxy* proxy : m_proxies) {
        const btDbvtVolume& volume = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
        btVector3 bounds[2] = {volume.Mins(), volume.Maxs()};
        btScalar tmin = 1;
        if (btRayAabb2(from, callback.m_rayDirectionInverse, callback.m_signs, bounds, tmin, 0,
                       callback.m_lambda_max))
            callback.process(proxy);
    }
}

} // namespace kerbside
