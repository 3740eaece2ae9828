/*
 * Keeps a Bullet dynamics world in step with the scene's bodies, colliders and wheels, and answers
 * ray casts against it. Components register through Add and Remove, while moves and field changes
 * are just noted until Step takes them in. Step then works in a fixed order: layer changes, hidden
 * bodies, colliders, wheels, preparing the bodies, one Bullet step, writing results back, and
 * contact events. Version numbers and a shared bodies epoch tell which colliders and wheels may
 * keep what they had, so standing ones cost little. A collider either has a Bullet object of its
 * own or is a child of its body's compound shape, and its role records which.
 */
#include "physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>

#include "core/Engine.hpp"
#include "core/SceneObject.hpp"
#include "physics/BulletConvert.hpp"
#include "physics/CollisionGroup.hpp"
#include "physics/LeanDynamicsWorld.hpp"
#include "physics/RayTest.hpp"
#include "physics/SolidRayCallback.hpp"

namespace kerbside {
namespace {

// The item remembers its own index so that Delist needs no search. It must not be in the list yet;
// the Add methods see to that by checking the world first.
template <class T> void Enlist(std::vector<T*>& list, T& item) {
    item.registryIndex = list.size();
    list.push_back(&item);
}

// Removes in constant time by moving the last item into the gap, so the list's order changes:
// taking B out of A, B, C, D leaves A, D, C, and D now has index 1. An item whose index does not
// lead back to itself is left alone.
template <class T> void Delist(std::vector<T*>& list, T& item) {
    size_t i = item.registryIndex;
    if (i >= list.size() || list[i] != &item)
        return;
    list[i] = list.back();
    list[i]->registryIndex = i;
    list.pop_back();
}

// Parts, triggers and wheels of a body are kept in serial order, so that a body is rebuilt the
// same way however its colliders came and went.
template <class T> void InsertBySerial(std::vector<T*>& list, T& item) {
    // Serials come from one rising counter, so the place is unambiguous: 7 goes between 5 and 9 in
    // the list 2, 5, 9.
    auto at = std::lower_bound(list.begin(), list.end(), item.serial,
                               [](const T* x, std::uint32_t serial) { return x->serial < serial; });
    list.insert(at, &item);
}

// Keeps the order of what remains, unlike Delist, at the price of walking the whole list. The
// serial-ordered lists of a body depend on that.
template <class T> void Erase(std::vector<T*>& list, T& item) {
    std::erase(list, &item);
}

// Gives 0 for body parts and colliders that are out, because they have no collision object of
// their own to file; the body is added with its own group and mask instead.
int GroupOf(Collider::Impl::Role role) {
    switch (role) {
    case Collider::Impl::Role::Static:
        return CollisionGroup::kStatic;
    case Collider::Impl::Role::StaticTrigger:
        return CollisionGroup::kStaticTrigger;
    case Collider::Impl::Role::BodyTrigger:
        return CollisionGroup::kBodyTrigger;
    default:
        return 0;
    }
}

int MaskOf(Collider::Impl::Role role) {
    switch (role) {
    case Collider::Impl::Role::Static:
        return CollisionGroup::kStaticMask;
    case Collider::Impl::Role::StaticTrigger:
        return CollisionGroup::kStaticTriggerMask;
    case Collider::Impl::Role::BodyTrigger:
        return CollisionGroup::kBodyTriggerMask;
    default:
        return 0;
    }
}

} // namespace

// The world holds plain pointers to the dispatcher, broadphase, solver and configuration, so those
// members are declared before it: they are built first and destroyed after it.
PhysicsWorld::PhysicsWorld(Engine& engine)
    : m_engine(engine), m_configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_configuration.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_world(std::make_unique<LeanDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                  m_configuration.get())),
      m_noShape(std::make_unique<btSphereShape>(0.05f)) {
    m_world->setGravity(btVector3(0, -9.81f, 0));
    // Standing colliders are brought up to date when they move, not every step.
    m_world->setForceUpdateAllAabbs(false);
    m_world->getPairCache()->setOverlapFilterCallback(&m_filter);
    // Records the present layer rules as already applied, so the first step does not refresh
    // proxies for nothing.
    m_filteredLayers = m_layers.version();
    // Room for a busy step's changes from the start, so that warm steps do not grow the lists.
    constexpr size_t kChangesPerStep = 1024;
    // Both lists of each pair need the room, since they are swapped with one another at each sync.
    m_dirty.reserve(kChangesPerStep);
    m_syncing.reserve(kChangesPerStep);
    m_moved.reserve(kChangesPerStep);
    m_movesTaken.reserve(kChangesPerStep);
}

PhysicsWorld::~PhysicsWorld() {
    // Bodies go first: that leaves their parts and triggers out of any role, so removing the
    // colliders afterwards does not rebuild a compound for each part.
    while (!m_bodies.empty())
        Remove(*m_bodies.back());
    while (!m_colliders.empty())
        Remove(*m_colliders.back());
    while (!m_wheels.empty())
        Remove(*m_wheels.back());
    // Moves still waiting are acknowledged here, as TakeInMoves would have done in the next step.
    // Objects that are gone by now give null and are passed by.
    for (const Ref<SceneObject>& moved : m_moved)
        if (SceneObject* object = moved.get())
            object->transform().AcknowledgeMove();
}

PhysicsWorld* PhysicsWorld::Of(const Engine& engine) {
    // The cast gives null when the engine has no physics system or one of another type.
    return dynamic_cast<PhysicsWorld*>(engine.physics());
}

PhysicsWorld* PhysicsWorld::Current() {
    return Engine::HasCurrent() ? Of(Engine::Current()) : nullptr;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Add(Rigidbody::Impl& body) {
    // Adding twice does nothing, which FindBody relies on: it adds whatever body it comes across.
    if (body.world == this)
        return;
    body.world = this;
    body.serial = m_nextSerial++;
    body.shapeDirty = true;
    body.leavingAnnounced = false;
    Enlist(m_bodies, body);
    // Colliders and wheels compare the epoch they last saw with this one, so raising it makes them
    // look for their body again at the next sync.
    ++m_bodiesEpoch;
}

void PhysicsWorld::Remove(Rigidbody::Impl& body) {
    if (body.world != this)
        return;
    // The Bullet body leaves the world before its parts are let go, so it does not stay there with
    // a compound made of colliders that no longer belong to it.
    if (body.inWorld)
        RemoveFromWorld(body);
    // The parts are detached by hand, not through TakeOut, which would erase from the list being
    // walked and rebuild the compound once per part. The colliders stay registered and look for
    // another carrier at the next step.
    for (Collider::Impl* part : body.parts) {
        m_contacts.Forget(*part);
        part->role = Role::Out;
        part->body = part->owner.body = nullptr;
        part->childIndex = -1;
    }
    for (Collider::Impl* trigger : body.triggers) {
        m_contacts.Forget(*trigger);
        m_world->removeCollisionObject(trigger->object.get());
        trigger->role = Role::Out;
        trigger->body = trigger->owner.body = nullptr;
    }
    for (WheelCollider::Impl* wheel : body.wheels) {
        wheel->body = nullptr;
        wheel->index = -1;
        wheel->ForgetContact();
    }
    body.parts.clear();
    body.triggers.clear();
    body.wheels.clear();
    body.shapeDirty = true;
    Delist(m_bodies, body);
    body.world = nullptr;
    ++m_bodiesEpoch;
}

void PhysicsWorld::Add(Collider::Impl& collider) {
    if (collider.world == this)
        return;
    collider.world = this;
    collider.serial = m_nextSerial++;
    collider.DetectKind();
    Enlist(m_colliders, collider);
    // This has to follow setting the world, because MarkDirty ignores colliders that belong to
    // another one. The collider gets its shape and role at the next step.
    MarkDirty(collider);
}

void PhysicsWorld::Remove(Collider::Impl& collider) {
    if (collider.world != this)
        return;
    // Takes the collider out of Bullet, or out of its body's compound, while its shape still
    // exists.
    TakeOut(collider);
    Delist(m_colliders, collider);
    // The dirty list holds plain pointers, so a waiting collider has to be erased from it before
    // it can be destroyed.
    if (collider.dirty) {
        Erase(m_dirty, collider);
        collider.dirty = false;
    }
    collider.world = nullptr;
}

void PhysicsWorld::Add(WheelCollider::Impl& wheel) {
    if (wheel.world == this)
        return;
    wheel.world = this;
    wheel.serial = m_nextSerial++;
    // No dirty mark is needed here, since each step goes through all registered wheels.
    Enlist(m_wheels, wheel);
}

void PhysicsWorld::Remove(WheelCollider::Impl& wheel) {
    if (wheel.world != this)
        return;
    // A Bullet vehicle cannot give up a single wheel, so the body is marked and PrepareBody builds
    // its vehicle anew.
    if (wheel.body) {
        Erase(wheel.body->wheels, wheel);
        wheel.body->wheelsDirty = true;
    }
    wheel.body = nullptr;
    wheel.index = -1;
    wheel.ForgetContact();
    Delist(m_wheels, wheel);
    wheel.world = nullptr;
}

// Registers only; which body carries which collider or wheel is found in the next step. Serials
// follow the order of the scene, and components added already are passed over.
void PhysicsWorld::AdoptComponents() {
    for (auto& object : m_engine.objects()) {
        for (auto& component : object->components()) {
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()))
                Add(*body->impl());
            else if (auto* collider = dynamic_cast<Collider*>(component.get()))
                Add(*collider->impl());
            else if (auto* wheel = dynamic_cast<WheelCollider*>(component.get()))
                Add(*wheel->impl());
        }
    }
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Step(float fixedDeltaTime) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(fixedDeltaTime > 0))
        return;
    RefilterIfLayersChanged();
    // Hidden bodies leave before the colliders are synced, because a body on its way out raises
    // the epoch, and the colliders should see that in this same step.
    TakeOutHiddenBodies();
    SyncColliders();
    // SyncWheel may register a body it finds and so raise the epoch. Wheels already passed then
    // look again in the next step, and the colliders are all synced again too.
    for (size_t i = 0; i < m_wheels.size(); ++i)
        SyncWheel(*m_wheels[i]);
    for (size_t i = 0; i < m_bodies.size(); ++i)
        PrepareBody(*m_bodies[i], fixedDeltaTime);
    // With zero substeps allowed, Bullet simulates the whole time as one step, without saving up
    // leftover time or interpolating poses.
    m_world->stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
    for (size_t i = 0; i < m_bodies.size(); ++i)
        FinishBody(*m_bodies[i], fixedDeltaTime);
    // Contacts are reported last, after the bodies' poses are written back, so listeners find the
    // transforms as this step left them.
    m_contacts.Collect(*m_dispatcher);
    m_contacts.Dispatch();
}

void PhysicsWorld::MarkDirty(Collider::Impl& collider) {
    // The flag keeps a collider on the list once, however many changes it has between two steps.
    if (collider.dirty || collider.world != this)
        return;
    collider.dirty = true;
    m_dirty.push_back(&collider);
}

void PhysicsWorld::TransformMoved(SceneObject& object) {
    // Only noted here, as a reference that can turn null, because the object may be destroyed
    // before the next step reads the list.
    m_moved.emplace_back(&object);
}

void PhysicsWorld::TakeInMoves() {
    // Swapping lets moves reported during the walk gather for the next step instead of growing the
    // list being walked, and both lists keep their memory.
    m_movesTaken.swap(m_moved);
    for (const Ref<SceneObject>& moved : m_movesTaken) {
        SceneObject* object = moved.get();
        if (!object)
            continue;
        object->transform().AcknowledgeMove();
        MarkMovedColliders(*object);
    }
    m_movesTaken.clear();
}

// A move changes the pose of the colliders below the object, except those that ride on a body at
// or below it: they keep their place in the body.
void PhysicsWorld::MarkMovedColliders(SceneObject& object) {
    using Part = Component::PhysicsPart;
    // A live body of this world on the object ends the walk, children included. A collider below a
    // body that was itself moved is still marked, since the walk then starts at that collider's
    // object, beneath the body.
    for (auto& component : object.components()) {
        if (component->physicsPart() != Part::kBody)
            continue;
        auto* body = static_cast<Rigidbody*>(component.get());
        if (!body->isDestroyPending() && body->impl()->world == this)
            return;
    }
    for (auto& component : object.components())
        if (component->physicsPart() == Part::kCollider)
            MarkDirty(*static_cast<Collider*>(component.get())->impl());
    for (Transform* child : object.transform().children())
        MarkMovedColliders(child->gameObject());
}

void PhysicsWorld::SyncColliders() {
    // Must come before the swap below, because it puts the moved colliders on the dirty list.
    TakeInMoves();
    m_collidersSynced = 0;
    const std::uint64_t epochBefore = m_bodiesEpoch;
    // The flags are cleared before any syncing so that a collider still waiting for its shape can
    // mark itself again and land on the list for the next step.
    m_syncing.swap(m_dirty);
    for (Collider::Impl* c : m_syncing)
        c->dirty = false;
    // A body that came or went may carry any collider: then every one is looked at, as it is from
    // the collider where a body first found during this pass changes the epoch.
    size_t syncAllFrom = 0;
    if (m_bodiesEpoch == m_syncedEpoch) {
        // Sorting gives the order a walk over all colliders would have, which lets the pass go
        // over to such a walk halfway.
        std::sort(m_syncing.begin(), m_syncing.end(), [](const Collider::Impl* a, const Collider::Impl* b) {
            return a->registryIndex < b->registryIndex;
        });
        syncAllFrom = m_colliders.size();
        for (Collider::Impl* c : m_syncing) {
            SyncAndKeepIfWaiting(*c);
            // With ten colliders of which 2, 5 and 8 are dirty, a body first found at 5 ends this
            // loop, and 6 to 9 are all synced by the loop below.
            if (m_bodiesEpoch != epochBefore) {
                syncAllFrom = c->registryIndex + 1;
                break;
            }
        }
    }
    for (size_t i = syncAllFrom; i < m_colliders.size(); ++i)
        SyncAndKeepIfWaiting(*m_colliders[i]);
    m_syncing.clear();
    // Stores the epoch from before the pass, not the present one. If a body was found on the way
    // the two differ, so the next step syncs every collider, including those passed before the
    // body turned up.
    m_syncedEpoch = epochBefore;
}

void PhysicsWorld::SyncAndKeepIfWaiting(Collider::Impl& c) {
    ++m_collidersSynced;
    SyncCollider(c);
    // One that wants in but has no shape yet tries again next step.
    if (!c.TakesPart() && c.WantsToTakePart())
        MarkDirty(c);
}

void PhysicsWorld::RefilterIfLayersChanged() {
    if (m_layers.version() == m_filteredLayers)
        return;
    m_filteredLayers = m_layers.version();
    // New proxies are paired afresh through the filter; pairs that still touch are found again.
    btCollisionObjectArray& objects = m_world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        m_world->refreshBroadphaseProxy(objects[i]);
    // The fresh proxies have bounds computed by Bullet on their creation, so the remembered ones
    // no longer tell what the broadphase holds. The next Place files them again.
    for (Collider::Impl* c : m_colliders)
        c->boundsFiled = false;
}

void PhysicsWorld::TakeOutHiddenBodies() {
    for (Rigidbody::Impl* b : m_bodies) {
        // The body stays registered and keeps its lists of parts, triggers and wheels, so
        // PrepareBody can bring it back when it is shown again.
        if (b->inWorld && !b->WantsWorld())
            RemoveFromWorld(*b);
        // A body on its way out no longer carries colliders: they look for another or stand still.
        if (!b->Eligible() && !b->leavingAnnounced) {
            // The flag keeps the epoch from rising in each step while the body lingers, which
            // would sync all colliders over and over.
            b->leavingAnnounced = true;
            ++m_bodiesEpoch;
        }
    }
}

std::uint64_t PhysicsWorld::RelativeVersion(const Transform& t, const Rigidbody::Impl* body) {
    // Measures movement relative to the carrier: with a collider at version 47 and its body at 40
    // the result is 7, and if the body's move takes them to 50 and 43 it is still 7. Results are
    // just compared for equality, so unsigned wrap-around does no harm.
    return t.version() - (body ? body->transform().version() : 0);
}

Rigidbody::Impl* PhysicsWorld::FindBody(SceneObject& object) {
    // The walk starts at the object itself, so the nearest body at or above it wins. One marked
    // for destruction is passed over and the search goes on upwards.
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        for (auto& component : t->gameObject().components()) {
            if (component->physicsPart() != Component::PhysicsPart::kBody)
                continue;
            auto* body = static_cast<Rigidbody*>(component.get());
            if (body->isDestroyPending())
                continue;
            // The body may not be registered yet. Adding it raises the epoch, which SyncColliders
            // watches for during its pass.
            Add(*body->impl());
            return body->impl();
        }
    }
    return nullptr;
}

void PhysicsWorld::SyncCollider(Collider::Impl& c) {
    if (!c.WantsToTakePart()) {
        TakeOut(c);
        return;
    }
    const Transform& t = c.collider.transform();
    Rigidbody::Impl* body = Collider::Impl::IsBodyRole(c.role) ? c.body : nullptr;
    // Settled means in the world with the same relative pose, epoch, trigger flag and fields as
    // last time. A layer change is in none of these, so it is handled separately below.
    bool settled = c.TakesPart() && RelativeVersion(t, body) == c.seenVersion &&
                   c.seenBodiesEpoch == m_bodiesEpoch && c.collider.isTrigger == c.IsTriggerRole() &&
                   !c.FieldsChanged();
    if (settled) {
        // A body part has no collision object in the world; its body's layer is kept up to date in
        // PrepareBody.
        if (c.object && c.role != Role::BodyPart)
            UpdateLayer(*c.object, c.owner, c.collider.gameObject().layer);
        return;
    }
    // A collider that only moved (a spinning pickup) still rides on what it rode on: bodies come,
    // go or are hung elsewhere only with a new epoch or a new hierarchy.
    const bool sameCarrier = c.TakesPart() && c.seenBodiesEpoch == m_bodiesEpoch &&
                             c.seenHierarchy == Transform::HierarchyVersion();
    Rigidbody::Impl* carrier = sameCarrier ? c.body : FindBody(c.collider.gameObject());
    Role role = c.collider.isTrigger ? (carrier ? Role::BodyTrigger : Role::StaticTrigger)
                                     : (carrier ? Role::BodyPart : Role::Static);
    Collider::Impl::ShapeSource source = c.CurrentSource(carrier != nullptr, t.lossyScale());
    if (role != c.role || carrier != c.body || !(source == c.built) || !c.shape) {
        // Goes out before the new shape is built, because Bullet or the compound may still hold
        // the old one. If building fails the collider stays out, and SyncAndKeepIfWaiting queues
        // it again.
        TakeOut(c);
        if (!c.BuildShape(source))
            return;
        PutIn(c, role, carrier);
    } else if (!StandsWhereFiled(c, RelativeVersion(t, carrier))) {
        Place(c);
    }
    // Recorded after all the work is done, and with the present epoch, since FindBody may have
    // raised it on the way.
    c.seenVersion = RelativeVersion(t, carrier);
    c.seenBodiesEpoch = m_bodiesEpoch;
    c.seenHierarchy = Transform::HierarchyVersion();
}

// Standing colliders looked at again only because a body came or went are where Bullet has them:
// nothing above them moved, so placing them again would give the very same pose.
bool PhysicsWorld::StandsWhereFiled(const Collider::Impl& c, std::uint64_t version) {
    // Colliders carried by a body never pass this test. The centre is compared as well, because
    // changing that field shifts the pose without touching the transform's version.
    return (c.role == Role::Static || c.role == Role::StaticTrigger) && version == c.seenVersion &&
           c.seenHierarchy == Transform::HierarchyVersion() && c.boundsFiled &&
           c.collider.center == c.builtCenter;
}

void PhysicsWorld::PutIn(Collider::Impl& c, Role role, Rigidbody::Impl* body) {
    c.role = role;
    c.body = body;
    c.owner.body = body;
    c.owner.layer = c.collider.gameObject().layer;
    c.builtCenter = c.collider.center;
    // A part is only listed here. The compound is rebuilt once in PrepareBody, however many parts
    // joined during the step.
    if (role == Role::BodyPart) {
        c.owner.isTrigger = false;
        InsertBySerial(body->parts, c);
        body->shapeDirty = true;
        return;
    }
    btCollisionObject& object = c.PrepareObject(role);
    // The pose is set before the object is added, because Bullet computes the bounds of the new
    // proxy from it.
    object.setWorldTransform(c.WorldPoseFromTransform());
    if (role == Role::BodyTrigger) {
        c.poseInBody = body->InBodyFrame(c.WorldPoseFromTransform());
        InsertBySerial(body->triggers, c);
    }
    m_world->addCollisionObject(&object, GroupOf(role), MaskOf(role));
    c.boundsFiled = false;
}

void PhysicsWorld::TakeOut(Collider::Impl& c) {
    if (!c.TakesPart())
        return;
    m_contacts.Forget(c);
    // Role and body are copied first, as the fields are cleared before the switch that still needs
    // them.
    Role role = c.role;
    Rigidbody::Impl* body = c.body;
    c.role = Role::Out;
    c.body = c.owner.body = nullptr;
    c.childIndex = -1;
    switch (role) {
    case Role::Static:
    case Role::StaticTrigger:
        m_world->removeCollisionObject(c.object.get());
        break;
    case Role::BodyTrigger:
        m_world->removeCollisionObject(c.object.get());
        Erase(body->triggers, c);
        break;
    case Role::BodyPart:
        // The compound holds the shape: rebuild it at once, before the shape can go.
        Erase(body->parts, c);
        RebuildShape(*body);
        break;
    case Role::Out:
        break;
    }
}

void PhysicsWorld::Place(Collider::Impl& c) {
    btTransform world = c.WorldPoseFromTransform();
    switch (c.role) {
    case Role::Static:
    case Role::StaticTrigger:
        c.object->setWorldTransform(world);
        // Bullet does not refresh the bounds of standing objects by itself here, so without this
        // call rays and pairs would go by the old place.
        RefileBoundsIfChanged(c);
        break;
    case Role::BodyTrigger:
        // Just the pose within the body is kept; PrepareBody turns it into a world pose in each
        // step.
        c.poseInBody = c.body->InBodyFrame(world);
        break;
    case Role::BodyPart:
        c.poseInBody = c.body->InBodyFrame(world);
        // When the compound is due to be rebuilt, the child index may be out of date and the
        // rebuild covers the new pose anyway.
        if (!c.body->shapeDirty && c.childIndex >= 0)
            c.body->compound->updateChildTransform(c.childIndex, c.poseInBody);
        break;
    case Role::Out:
        break;
    }
    c.builtCenter = c.collider.center;
}

void PhysicsWorld::RefileBoundsIfChanged(Collider::Impl& c) {
    btVector3 min, max;
    c.shape->getAabb(c.object->getWorldTransform(), min, max);
    // A sphere turning about its own centre keeps the same box, so the broadphase tree is left as
    // it is. The exact comparison is against this method's own earlier result, not against
    // Bullet's bounds, which are widened by a margin.
    if (c.boundsFiled && min == c.filedMin && max == c.filedMax)
        return;
    m_world->updateSingleAabb(c.object.get());
    c.boundsFiled = true;
    c.filedMin = min;
    c.filedMax = max;
}

void PhysicsWorld::UpdateLayer(btCollisionObject& object, CollisionOwner& owner, int layer) {
    if (owner.layer == layer)
        return;
    owner.layer = layer;
    // Without a proxy the object is not in the world, and recording the layer is enough.
    if (!object.getBroadphaseHandle())
        return;
    m_world->refreshBroadphaseProxy(&object);
    if (owner.collider && !owner.isCompound)
        owner.collider->boundsFiled = false;
}

void PhysicsWorld::SyncWheel(WheelCollider::Impl& w) {
    Rigidbody::Impl* carrier = nullptr;
    if (w.WantsToTakePart()) {
        // A wheel that does not want to take part skips this block, keeps a null carrier and is
        // detached below.
        bool settled = w.body && RelativeVersion(w.wheel.transform(), w.body) == w.seenVersion &&
                       w.seenBodiesEpoch == m_bodiesEpoch;
        carrier = settled ? w.body : FindBody(w.wheel.gameObject());
        if (!settled)
            w.mountingDirty = true;
    }
    if (carrier != w.body) {
        if (w.body) {
            Erase(w.body->wheels, w);
            w.body->wheelsDirty = true;
        }
        w.body = carrier;
        // The wheel has no place in a vehicle until RebuildVehicle gives it one, and the methods
        // that drive and finish wheels skip negative indices.
        w.index = -1;
        w.ForgetContact();
        if (carrier) {
            InsertBySerial(carrier->wheels, w);
            carrier->wheelsDirty = true;
        }
    }
    if (carrier) {
        w.seenVersion = RelativeVersion(w.wheel.transform(), carrier);
        w.seenBodiesEpoch = m_bodiesEpoch;
    }
}

void PhysicsWorld::PrepareBody(Rigidbody::Impl& b, float dt) {
    if (!b.WantsWorld())
        return;
    if (!b.inWorld) {
        // Shown again after being hidden: it comes back where its transform is, from rest.
        if (b.hasLeftWorld) {
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
            for (WheelCollider::Impl* w : b.wheels)
                w->spin.Reset();
        }
        b.RebuildShape(*m_noShape);
        b.ApplySettings(m_world->getGravity());
        AddToWorld(b);
    } else {
        if (b.shapeDirty)
            RebuildShape(b);
        // Bullet takes a body's group and mask when it is added, so a change that calls for new
        // ones means removing the body and adding it again.
        if (b.ApplySettings(m_world->getGravity())) {
            m_world->removeRigidBody(b.body.get());
            m_world->addRigidBody(b.body.get(), b.Group(), b.Mask());
            b.wheelsDirty = true;
        }
        // A version other than the one last written back means that something else moved the
        // transform since, so the body is put where the transform is.
        if (b.transform().version() != b.writtenVersion)
            b.Teleport();
        UpdateLayer(*b.body, b.owner, b.rigidbody.gameObject().layer);
    }
    // Comes after entering the world and applying settings, since both can ask for a new vehicle,
    // and RebuildVehicle makes none for a body outside the world.
    if (b.wheelsDirty)
        RebuildVehicle(b);
    // Read after a possible teleport. Body triggers thus stand where the body is at the start of
    // the step, not where the step takes it.
    const btTransform& frame = b.body->getWorldTransform();
    for (Collider::Impl* trigger : b.triggers)
        trigger->object->setWorldTransform(frame * trigger->poseInBody);
    if (b.vehicle)
        DriveWheels(b, dt);
    if (!b.rigidbody.isKinematic)
        b.ApplyDrag(dt);
    // Taken after the wheels and drag have acted, so these are the velocities the Bullet step
    // starts from.
    b.linearBeforeStep = b.body->getLinearVelocity();
    b.angularBeforeStep = b.body->getAngularVelocity();
}

void PhysicsWorld::DriveWheels(Rigidbody::Impl& b, float dt) {
    float mass = b.rigidbody.mass;
    bool driven = false;
    for (WheelCollider::Impl* w : b.wheels) {
        if (w->index < 0)
            continue;
        btWheelInfo& info = b.vehicle->getWheelInfo(w->index);
        if (w->mountingDirty)
            w->ComputeMounting(b);
        w->ApplySettings(info, mass);
        w->ApplyInputs(info, dt);
        driven = driven || info.m_engineForce != 0 || w->wheel.brakeTorque > 0;
    }
    // A sleeping body would not respond to its wheels, so engine force or braking on any fitted
    // wheel wakes it.
    if (driven)
        b.body->activate();
    // Must precede updateVehicle, which casts the wheel rays through this raycaster.
    b.raycaster->BeginStep(b.owner.layer, *b.vehicle);
    // The wheels push before the step rather than after it (as a Bullet action would), so that
    // the velocity read between steps is the one the body moved with: a car standing on its
    // springs reads zero, not the push that holds it up against the next step's gravity.
    b.vehicle->updateVehicle(dt);
}

void PhysicsWorld::FinishBody(Rigidbody::Impl& b, float dt) {
    if (!b.inWorld)
        return;
    // A kinematic body follows its transform rather than leading it, and a sleeping one has not
    // moved, so neither is written back.
    if (!b.rigidbody.isKinematic && b.body->isActive())
        b.WritePoseToTransform();
    if (!b.vehicle)
        return;
    for (WheelCollider::Impl* w : b.wheels)
        if (w->index >= 0)
            w->AfterStep(b.vehicle->getWheelInfo(w->index), *b.body, b.raycaster->HitOf(w->index), dt);
}

void PhysicsWorld::AddToWorld(Rigidbody::Impl& b) {
    // Set before adding, or UpdateLayer would see a change in the next step and refresh the proxy
    // needlessly.
    b.owner.layer = b.rigidbody.gameObject().layer;
    m_world->addRigidBody(b.body.get(), b.Group(), b.Mask());
    b.inWorld = true;
    ++m_bodyRebuilds;
    b.wheelsDirty = true;
}

void PhysicsWorld::RemoveFromWorld(Rigidbody::Impl& b) {
    DropVehicle(b);
    m_world->removeRigidBody(b.body.get());
    b.inWorld = false;
    b.hasLeftWorld = true;
    b.wheelsDirty = true;
}

void PhysicsWorld::RebuildShape(Rigidbody::Impl& b) {
    // The body leaves the world while its shape changes, so that pairs and contacts made with the
    // old children go with its proxy. Unlike RemoveFromWorld, this leaves inWorld set and keeps
    // the vehicle.
    if (b.inWorld)
        m_world->removeRigidBody(b.body.get());
    b.RebuildShape(*m_noShape);
    if (b.inWorld)
        m_world->addRigidBody(b.body.get(), b.Group(), b.Mask());
}

void PhysicsWorld::DropVehicle(Rigidbody::Impl& b) {
    // The vehicle goes first, as it holds a pointer to the raycaster.
    b.vehicle.reset();
    b.raycaster.reset();
    for (WheelCollider::Impl* w : b.wheels) {
        w->index = -1;
        w->ForgetContact();
    }
}

void PhysicsWorld::RebuildVehicle(Rigidbody::Impl& b) {
    ++m_bodyRebuilds;
    DropVehicle(b);
    // Cleared before the early return, so a body without wheels or a kinematic one does not come
    // back here in each step.
    b.wheelsDirty = false;
    if (!b.inWorld || b.wheels.empty() || b.rigidbody.isKinematic)
        return;
    b.raycaster = std::make_unique<WheelRaycaster>(*m_world, m_layers, *b.body);
    btRaycastVehicle::btVehicleTuning tuning;
    b.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.body.get(), b.raycaster.get());
    // Sets the axes by index: x points right, y up and z forward.
    b.vehicle->setCoordinateSystem(0, 1, 2);
    for (WheelCollider::Impl* w : b.wheels) {
        w->ComputeMounting(b);
        // The reference points into the vehicle's wheel array, which may be reallocated by the
        // next addWheel, so it must not be kept beyond this turn of the loop.
        btWheelInfo& info = b.vehicle->addWheel(w->connection, w->direction, w->axle, w->RestLength(),
                                                w->Radius(), tuning, false);
        // The new wheel is the last one, so four wheels get indices 0 to 3 in serial order.
        w->index = b.vehicle->getNumWheels() - 1;
        w->settingsDirty = true;
        w->ApplySettings(info, b.rigidbody.mass);
    }
}

// ---------------------------------------------------------------- queries

Vector3 PhysicsWorld::gravity() const {
    return FromBullet(m_world->getGravity());
}

void PhysicsWorld::SetGravity(Vector3 g) {
    m_world->setGravity(ToBullet(g));
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           unsigned layerMask) const {
    return RaycastWith(origin, direction, hit, maxDistance, layerMask, false);
}

bool PhysicsWorld::RaycastWith(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                               unsigned layerMask, bool sceneryOnly) const {
    Vector3 dir = direction.normalized();
    // Turns away a direction without length and a distance that is zero, negative, NaN or
    // infinite; an infinite one would give the ray no usable end point. The caller's hit is left
    // untouched on every false return.
    if (dir.sqrMagnitude() == 0 || !(maxDistance > 0) || !std::isfinite(maxDistance))
        return false;
    btVector3 from = ToBullet(origin);
    btVector3 to = ToBullet(origin + dir * maxDistance);
    SolidRayCallback ray(from, to, layerMask, nullptr, SolidRayCallback::kNoLayer, nullptr, true);
    if (sceneryOnly)
        ray.SkipBodies();
    RayTest::Cast(*m_world, from, to, ray);
    if (!ray.hasHit() || !ray.hitCollider())
        return false;
    hit.point = FromBullet(ray.m_hitPointWorld);
    hit.normal = FromBullet(ray.m_hitNormalWorld).normalized();
    // The fraction runs along the whole ray, and the direction has unit length: a hit at 0.25 of a
    // 200 long ray lies 50 away.
    hit.distance = ray.m_closestHitFraction * maxDistance;
    hit.collider = ray.hitCollider();
    return true;
}

} // namespace kerbside
