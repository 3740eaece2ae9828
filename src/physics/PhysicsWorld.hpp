#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/PhysicsSystem.hpp"
#include "core/Ref.hpp"
#include "core/Transform.hpp"
#include "core/Vector3.hpp"
#include "physics/BroadphaseFilter.hpp"
#include "physics/Collider.hpp"
#include "physics/ColliderImpl.hpp"
#include "physics/ContactTracker.hpp"
#include "physics/LayerMatrix.hpp"
#include "physics/Physics.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/RigidbodyImpl.hpp"
#include "physics/WheelCollider.hpp"
#include "physics/WheelColliderImpl.hpp"

#include <btBulletDynamicsCommon.h>

namespace kerbside {

class Engine;
class SceneObject;

// The Bullet world of an engine. Each fixed step it brings the world up to date with the scene
// (colliders shown, hidden, enabled, moved by hand or changed; bodies and their wheels), runs one
// Bullet step, writes the bodies' poses back to their transforms and reports the step's trigger
// and collision events.
class PhysicsWorld final : public PhysicsSystem {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Of(const Engine& engine);
    // The world of the running engine, if it has one.
    static PhysicsWorld* Current();

    void Step(float fixedDeltaTime) override;
    void TransformMoved(SceneObject& object) override;
    // The collider's fields, activity or destroy mark may have changed: it is synced at the next step.
    void MarkDirty(Collider::Impl& collider);

    void Add(Rigidbody::Impl& body);
    void Remove(Rigidbody::Impl& body);
    void Add(Collider::Impl& collider);
    void Remove(Collider::Impl& collider);
    void Add(WheelCollider::Impl& wheel);
    void Remove(WheelCollider::Impl& wheel);
    // Takes in the physics components that were made before the world.
    void AdoptComponents();

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
        m_layers.SetIgnore(layerA, layerB, ignore);
    }
    bool GetIgnoreLayerCollision(int layerA, int layerB) const { return m_layers.Ignores(layerA, layerB); }
    Vector3 gravity() const;
    void SetGravity(Vector3 g);
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                 unsigned layerMask) const;
    bool RaycastWith(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                     unsigned layerMask, bool sceneryOnly) const;

    btDiscreteDynamicsWorld& bullet() { return *m_world; }
    size_t knownContactPairs() const { return m_contacts.knownPairCount(); }
    // How many times a body has entered the world (shown, spawned, made) or had its wheels fitted
    // anew: such a step makes new Bullet objects for it.
    std::uint64_t bodyRebuilds() const { return m_bodyRebuilds; }
    // How many colliders the last step looked at (standing ones that did not change are not).
    size_t collidersSyncedLastStep() const { return m_collidersSynced; }

  private:
    using Role = Collider::Impl::Role;

    void RefilterIfLayersChanged();
    void TakeOutHiddenBodies();
    // Syncs the colliders that may have changed since the last step (all of them when a body came
    // or went), in registry order, exactly as a sync of every collider would.
    void SyncColliders();
    void SyncAndKeepIfWaiting(Collider::Impl& c);
    void TakeInMoves();
    void MarkMovedColliders(SceneObject& object);
    void SyncCollider(Collider::Impl& c);
    void SyncWheel(WheelCollider::Impl& w);
    void PrepareBody(Rigidbody::Impl& b, float dt);
    void DriveWheels(Rigidbody::Impl& b, float dt);
    void FinishBody(Rigidbody::Impl& b, float dt);

    void PutIn(Collider::Impl& c, Role role, Rigidbody::Impl* body);
    void TakeOut(Collider::Impl& c);
    void Place(Collider::Impl& c);
    static bool StandsWhereFiled(const Collider::Impl& c, std::uint64_t version);
    void UpdateLayer(btCollisionObject& object, CollisionOwner& owner, int layer);
    // Tells the broadphase a standing collider's new bounds, unless they are the ones it has.
    void RefileBoundsIfChanged(Collider::Impl& c);

    void AddToWorld(Rigidbody::Impl& b);
    void RemoveFromWorld(Rigidbody::Impl& b);
    void RebuildShape(Rigidbody::Impl& b);
    void RebuildVehicle(Rigidbody::Impl& b);
    void DropVehicle(Rigidbody::Impl& b);

    Rigidbody::Impl* FindBody(SceneObject& object);
    static std::uint64_t RelativeVersion(const Transform& t, const Rigidbody::Impl* body);

    Engine& m_engine;
    LayerMatrix m_layers;
    BroadphaseFilter m_filter{m_layers};
    std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    std::unique_ptr<btSphereShape> m_noShape; // stands in for a body without colliders
    ContactTracker m_contacts;

    std::vector<Rigidbody::Impl*> m_bodies;
    std::vector<Collider::Impl*> m_colliders;
    std::vector<WheelCollider::Impl*> m_wheels;
    std::uint32_t m_nextSerial = 1;
    // Changes whenever a body comes or goes, so that colliders and wheels look for theirs again.
    std::uint64_t m_bodiesEpoch = 1;
    std::uint64_t m_filteredLayers = 0;
    // The epoch every collider not on the dirty list has seen; when it is not the current one, the
    // next step syncs them all.
    std::uint64_t m_syncedEpoch = 0;
    std::uint64_t m_bodyRebuilds = 0;
    size_t m_collidersSynced = 0;
    std::vector<Collider::Impl*> m_dirty;
    std::vector<Collider::Impl*> m_syncing;
    std::vector<Ref<SceneObject>> m_moved;
    std::vector<Ref<SceneObject>> m_movesTaken;
};

} // namespace kerbside
