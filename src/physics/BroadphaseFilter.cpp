/*
 * Rejects a pair by group masks, then by shared body, then by ignored layers.
 */
#include "physics/BroadphaseFilter.hpp"

#include "physics/CollisionOwner.hpp"

namespace kerbside {

bool BroadphaseFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // Both directions must agree: each group has to be in the other's mask.
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    auto* ownerA = static_cast<const CollisionOwner*>(
        static_cast<btCollisionObject*>(a->m_clientObject)->getUserPointer());
    auto* ownerB = static_cast<const CollisionOwner*>(
        static_cast<btCollisionObject*>(b->m_clientObject)->getUserPointer());
    if (!ownerA || !ownerB)
        return false;
    // The null test keeps two standing colliders from counting as parts of one body.
    if (ownerA->body && ownerA->body == ownerB->body)
        return false;
    return !m_layers.Ignores(ownerA->layer, ownerB->layer);
}

} // namespace kerbside
