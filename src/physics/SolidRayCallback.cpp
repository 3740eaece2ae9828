/*
 * Filters a closest-hit ray in two stages. needsCollision turns away whole objects by owner, layer
 * and state before their shapes are tested; addSingleResult then finds the collider that was hit
 * and lets the base class shorten the ray. Both read the object's user pointer as a
 * CollisionOwner, and compound hits rely on the body's parts being in the same order as its
 * compound children.
 */
#include "physics/SolidRayCallback.hpp"

#include "physics/ColliderImpl.hpp"
#include "physics/CollisionGroup.hpp"
#include "physics/CollisionOwner.hpp"
#include "physics/RigidbodyImpl.hpp"

namespace kerbside {
namespace {

const CollisionOwner* OwnerOf(const btCollisionObject* object) {
    return object ? static_cast<const CollisionOwner*>(object->getUserPointer()) : nullptr;
}

// The collider a ray hit: the standalone one, or the part of a compound named by the child index.
Collider::Impl* HitPart(const CollisionOwner& owner, const btCollisionWorld::LocalRayResult& result) {
    if (!owner.isCompound)
        return owner.collider;
    // For a compound Bullet puts the child index into m_triangleIndex. Without shape information
    // -1 makes PartAt return null.
    int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return owner.body ? owner.body->PartAt(child) : nullptr;
}

} // namespace

SolidRayCallback::SolidRayCallback(const btVector3& from, const btVector3& to, unsigned layerMask,
                                   const LayerMatrix* layers, int rayLayer, const btCollisionObject* skip,
                                   bool recheck)
    : ClosestRayResultCallback(from, to), m_layerMask(layerMask), m_layers(layers), m_rayLayer(rayLayer),
      m_skip(skip), m_recheck(recheck) {
    m_collisionFilterGroup = CollisionGroup::kSolids;
    m_collisionFilterMask = CollisionGroup::kSolids;
}

bool SolidRayCallback::needsCollision(btBroadphaseProxy* proxy) const {
    if (!(proxy->m_collisionFilterGroup & CollisionGroup::kSolids))
        return false;
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == m_skip)
        return false;
    const CollisionOwner* owner = OwnerOf(object);
    if (!owner || owner->isTrigger)
        return false;
    if (m_skipBodies && (owner->isCompound || owner->body))
        return false;
    int layer = owner->layer;
    // The range check keeps the shift defined, so a layer outside the matrix is not held against
    // the mask. With mask 5 (binary 101), layer 1 is passed by and layer 2 is seen.
    if (layer >= 0 && layer < LayerMatrix::kLayerCount && !((m_layerMask >> layer) & 1u))
        return false;
    if (m_layers && m_rayLayer != kNoLayer && m_layers->Ignores(m_rayLayer, layer))
        return false;
    // Parts of one body can differ in state, so only the body is judged here and the part once it
    // is hit.
    if (owner->isCompound)
        return owner->body && (!m_recheck || owner->body->WantsWorld());
    // Hidden or disabled since the last step: the world takes it out at the next one.
    return owner->collider && (!m_recheck || owner->collider->WantsToTakePart());
}

btScalar SolidRayCallback::addSingleResult(btCollisionWorld::LocalRayResult& result,
                                           bool normalInWorldSpace) {
    const CollisionOwner* owner = OwnerOf(result.m_collisionObject);
    Collider::Impl* part = owner ? HitPart(*owner, result) : nullptr;
    // Returning the present fraction leaves the ray as long as it was, so a collider behind the
    // rejected one can still be found.
    if (!part || (m_recheck && owner->isCompound && !part->WantsToTakePart()))
        return m_closestHitFraction;
    // Bullet reports hits nearer than the closest so far, so the last one stored belongs to the
    // nearest.
    m_hitCollider = &part->collider;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
}

} // namespace kerbside
