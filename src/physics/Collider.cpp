/*
 * Keeps a collider's Impl registered with the physics world from Awake to OnDestroy, and marks it
 * dirty when its state changes.
 */
#include "physics/Collider.hpp"

#include "core/SceneObject.hpp"
#include "physics/ColliderImpl.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/RigidbodyImpl.hpp"

namespace kerbside {

Collider::Collider() : m_impl(new Impl(*this)) {
    SetPhysicsPart(PhysicsPart::kCollider);
}

Collider::~Collider() {
    // The world must let go of the Impl before it is deleted, even if OnDestroy never ran.
    if (m_impl->world)
        m_impl->world->Remove(*m_impl);
    delete m_impl;
}

Rigidbody* Collider::attachedRigidbody() const {
    if (m_impl->body)
        return &m_impl->body->rigidbody;
    // Without a body set by the world, the nearest one up the parents is taken, passing over any
    // about to be destroyed.
    for (Transform* t = &transform(); t; t = t->parent())
        for (auto& component : t->gameObject().components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && !body->isDestroyPending())
                return body;
    return nullptr;
}

void Collider::Awake() {
    if (PhysicsWorld* world = PhysicsWorld::Of(gameObject().engine()))
        world->Add(*m_impl);
}

void Collider::OnStateChanged() {
    if (m_impl->world)
        m_impl->world->MarkDirty(*m_impl);
}

void Collider::OnDestroy() {
    if (m_impl->world)
        m_impl->world->Remove(*m_impl);
}

} // namespace kerbside
