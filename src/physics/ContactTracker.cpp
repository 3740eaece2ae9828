/*
 * Turns Bullet's contact manifolds into enter, stay and exit calls on components. Collect flattens
 * the manifolds into points, sorts them by collider pair and folds each pair into one Contact in
 * m_found. Dispatch then compares m_found with m_known, the pairs kept from the dispatch before,
 * queues the differences as events and delivers them, so Collect has to run first. Both lists stay
 * sorted by key, because lookups are binary searches. Handlers run in the middle of Dispatch and
 * may take colliders out, so Forget edits the pair lists and notes the serial, and delivery checks
 * both colliders again before each object it tells.
 */
#include "physics/ContactTracker.hpp"

#include <algorithm>

#include "core/Component.hpp"
#include "core/SceneObject.hpp"
#include "physics/BulletConvert.hpp"
#include "physics/ColliderImpl.hpp"
#include "physics/CollisionOwner.hpp"
#include "physics/RigidbodyImpl.hpp"

#include <btBulletDynamicsCommon.h>

namespace kerbside {
namespace {

std::uint64_t KeyOf(std::uint32_t lower, std::uint32_t higher) {
    // The cast comes before the shift, as shifting a 32-bit value by 32 is undefined. Serials 3
    // and 7 give 0x0000000300000007, so keys sort by the lower serial first, then by the higher.
    return (static_cast<std::uint64_t>(lower) << 32) | higher;
}

const CollisionOwner* OwnerOf(const btCollisionObject* object) {
    return object ? static_cast<const CollisionOwner*>(object->getUserPointer()) : nullptr;
}

// The collider a contact point belongs to: the standalone one, or the compound's child.
Collider::Impl* PartOf(const CollisionOwner& owner, int childIndex) {
    if (!owner.isCompound)
        return owner.collider;
    return owner.body ? owner.body->PartAt(childIndex) : nullptr;
}

// How fast the object moved at a point as the step began.
Vector3 VelocityAt(const btCollisionObject& object, const btVector3& point) {
    const CollisionOwner* owner = OwnerOf(&object);
    // Standalone shapes count as still, even a trigger carried by a body.
    if (!owner || !owner->isCompound || !owner->body)
        return {};
    const Rigidbody::Impl& body = *owner->body;
    btVector3 arm = point - body.body->getCenterOfMassPosition();
    // Linear velocity plus spin cross arm. The saved velocities are used because the solver has
    // already changed the body's current ones by the time contacts are read.
    return FromBullet(body.linearBeforeStep + body.angularBeforeStep.cross(arm));
}

SceneObject* BodyObjectOf(const Collider::Impl& c) {
    return c.body ? &c.body->rigidbody.gameObject() : nullptr;
}

} // namespace

ContactTracker::ContactTracker() {
    // Room for a busy step from the start, so that warm steps do not grow the buffers.
    constexpr size_t kPoints = 1024, kPairs = 256;
    m_points.reserve(kPoints);
    m_found.reserve(kPairs);
    m_known.reserve(kPairs);
    m_next.reserve(kPairs);
    m_events.reserve(kPairs);
    // A knock whose handler knocks again nests a level; each level lists an object's components.
    constexpr size_t kLevels = 4, kComponentsOfAnObject = 32;
    m_receivers.resize(kLevels);
    for (auto& level : m_receivers)
        level.reserve(kComponentsOfAnObject);
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    m_points.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int count = m->getNumContacts();
        // A manifold can outlive its contacts while the two bounds still overlap.
        if (count == 0)
            continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const CollisionOwner* w0 = OwnerOf(o0);
        const CollisionOwner* w1 = OwnerOf(o1);
        if (!w0 || !w1)
            continue;
        bool trigger = w0->isTrigger || w1->isTrigger;
        // Nothing moving takes part: there is no collision to tell about.
        if (!trigger && o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject())
            continue;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // A trigger counts only shapes that really overlap.
            if (trigger && p.getDistance() > 0)
                continue;
            Collider::Impl* c0 = PartOf(*w0, p.m_index0);
            Collider::Impl* c1 = PartOf(*w1, p.m_index1);
            // An index that leads to no collider gives null here, and the point is dropped.
            if (!c0 || !c1 || c0 == c1)
                continue;
            std::uint32_t lower = std::min(c0->serial, c1->serial);
            std::uint32_t higher = std::max(c0->serial, c1->serial);
            // The size before the push numbers the points in reading order. The stored point
            // address leads into Bullet's manifold, so it is used up within this call.
            m_points.push_back({KeyOf(lower, higher), static_cast<std::uint32_t>(m_points.size()), c0, c1,
                                trigger, &p, o0, o1});
        }
    }
    // Grouped by pair, each pair's points still in reading order.
    std::sort(m_points.begin(), m_points.end(), [](const Point& x, const Point& y) {
        // std::sort does not keep equal elements in order, and float sums depend on the order of
        // adding, so the reading order breaks ties.
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });
    m_found.clear();
    for (const Point& p : m_points) {
        // Points of one pair are neighbours after the sort, so a new key means a new pair, and
        // m_found comes out sorted by key.
        if (m_found.empty() || m_found.back().key != p.key) {
            m_found.emplace_back();
            m_found.back().key = p.key;
        }
        Merge(m_found.back(), p);
    }
}

void ContactTracker::Merge(Contact& c, const Point& p) {
    // Either collider may be Bullet's body 0, so sides are settled by serial: a is the lower one
    // in every manifold of the pair.
    bool firstIsA = p.first->serial < p.second->serial;
    Collider::Impl& a = firstIsA ? *p.first : *p.second;
    Collider::Impl& b = firstIsA ? *p.second : *p.first;
    const btManifoldPoint& point = *p.point;
    // The first point fixes the pair's identity and both velocities; later points only add to the
    // sums and the touching flag.
    if (c.points == 0) {
        c.a = &a;
        c.b = &b;
        c.serialA = a.serial;
        c.serialB = b.serial;
        c.trigger = p.trigger;
        const btVector3& at = point.getPositionWorldOnB();
        c.velocityA = VelocityAt(firstIsA ? *p.firstObject : *p.secondObject, at);
        c.velocityB = VelocityAt(firstIsA ? *p.secondObject : *p.firstObject, at);
    }
    ++c.points;
    c.touching = c.touching || point.getDistance() <= kTouchDistance;
    c.pointSum += FromBullet(point.getPositionWorldOnB());
    // Bullet's normal points from body 1 toward body 0, and `first` is body 0.
    Vector3 normal = FromBullet(point.m_normalWorldOnB);
    // With first serial 9 and second serial 4, a is the second collider; the normal points toward
    // the first, so it is flipped to point toward a.
    c.normalSum += firstIsA ? normal : -normal;
    c.impulse += point.getAppliedImpulse();
}

bool ContactTracker::Holds(const std::vector<Contact>& pairs, std::uint64_t key) {
    // Needs a list sorted by key.
    auto at = std::lower_bound(pairs.begin(), pairs.end(), key,
                               [](const Contact& c, std::uint64_t k) { return c.key < k; });
    return at != pairs.end() && at->key == key;
}

void ContactTracker::Dispatch() {
    m_events.clear();
    // Only triggers get an exit; a solid pair that has parted just drops out of m_known.
    for (const Contact& known : m_known)
        if (known.trigger && !Holds(m_found, known.key))
            m_events.push_back({Kind::Exit, known.key, known});
    m_next.clear();
    for (const Contact& found : m_found) {
        bool wasKnown = Holds(m_known, found.key);
        // A solid pair is reported once it touches and kept while its shapes stay close.
        if (!wasKnown && !found.trigger && !found.touching)
            continue;
        // A solid pair first seen 0.03 apart is not kept; at 0.005 it enters; back at 0.03 it
        // stays known in silence, so touching again sends no second enter until its points have
        // been gone for a step.
        if (!wasKnown)
            m_events.push_back({Kind::Enter, found.key, found});
        else if (found.trigger)
            m_events.push_back({Kind::Stay, found.key, found});
        m_next.push_back(found);
    }
    // Done before delivery, so that a Forget from a handler edits the list the next step compares
    // with.
    m_known.swap(m_next);
    m_next.clear();
    // Leaving before entering (a spot freed and taken in one step ends taken), by collider
    // creation order, so that a run repeats exactly.
    std::sort(m_events.begin(), m_events.end(), [](const Event& x, const Event& y) {
        // Relies on Kind declaring Exit, Enter, Stay in that order.
        return x.kind != y.kind ? x.kind < y.kind : x.key < y.key;
    });
    m_dispatching = true;
    m_forgottenWhileDispatching.clear();
    for (const Event& e : m_events)
        Deliver(e);
    m_dispatching = false;
    m_forgottenWhileDispatching.clear();
    m_events.clear();
}

void ContactTracker::Forget(const Collider::Impl& collider) {
    // Queued events hold their own copies of the contacts, which the erasing below does not reach,
    // so the serial is noted for delivery to skip.
    if (m_dispatching && !ForgottenWhileDispatching(collider.serial))
        m_forgottenWhileDispatching.push_back(collider.serial);
    auto involves = [&](const Contact& c) {
        return c.serialA == collider.serial || c.serialB == collider.serial;
    };
    // Erasing keeps the order of the rest, so the lists stay sorted.
    std::erase_if(m_known, involves);
    std::erase_if(m_found, involves);
}

bool ContactTracker::ForgottenWhileDispatching(std::uint32_t serial) const {
    return std::find(m_forgottenWhileDispatching.begin(), m_forgottenWhileDispatching.end(), serial) !=
           m_forgottenWhileDispatching.end();
}

// Pairs go without exits; those still in contact at the next Collect can enter afresh.
void ContactTracker::Clear() {
    m_found.clear();
    m_known.clear();
    m_next.clear();
}

bool ContactTracker::Usable(const Collider::Impl& c, std::uint32_t serial) const {
    // Tested by serial before c is read, as a forgotten collider may already be gone.
    if (ForgottenWhileDispatching(serial))
        return false;
    // The role dates from the last sync, while the second test reads the fields as they are now,
    // so a collider switched off by an earlier handler drops out at once.
    return c.TakesPart() && c.WantsToTakePart();
}

bool ContactTracker::Usable(const Contact& c) const {
    return Usable(*c.a, c.serialA) && Usable(*c.b, c.serialB);
}

void ContactTracker::Deliver(const Event& e) {
    // This holds for exits too: if either collider no longer takes part, neither side hears of it.
    if (!Usable(e.contact))
        return;
    if (e.contact.trigger)
        DeliverTrigger(e.kind, e.contact);
    else
        DeliverCollision(e.contact);
}

template <class Hook> void ContactTracker::SendToComponents(SceneObject& object, Hook hook) {
    // A handler may add components; those made during the event do not hear it.
    // The lists are reached by level each time: a nested delivery may add a level and move them.
    size_t level = m_receiverDepth++;
    if (m_receivers.size() <= level)
        m_receivers.emplace_back();
    m_receivers[level].clear();
    // Copied first, because a handler that adds a component could move the object's own list
    // during the walk.
    for (auto& c : object.components())
        m_receivers[level].push_back(c.get());
    for (size_t i = 0; i < m_receivers[level].size(); ++i) {
        Component* c = m_receivers[level][i];
        // Asked anew for each receiver, since the handler before it may have disabled it or hidden
        // the object.
        if (c->isDestroyPending() || !c->enabled || !object.activeInHierarchy())
            continue;
        hook(*c);
    }
    --m_receiverDepth;
}

template <class Hook>
void ContactTracker::SendToObjects(const Collider::Impl& side, const Contact& c, Hook hook) {
    SceneObject& own = side.collider.gameObject();
    SceneObject* bodyObject = BodyObjectOf(side);
    if (!Usable(c))
        return;
    SendToComponents(own, hook);
    // A collider on the body's own object is told once, not twice. The pair is checked again
    // because the handlers just run may have removed either side.
    if (bodyObject && bodyObject != &own && Usable(c))
        SendToComponents(*bodyObject, hook);
}

void ContactTracker::DeliverTrigger(Kind kind, const Contact& c) {
    Collider::Impl& trigger = c.a->IsTriggerRole() ? *c.a : *c.b;
    Collider::Impl& other = &trigger == c.a ? *c.b : *c.a;
    // Binds the event kind and the collider to pass, so each side is handed the opposite one.
    auto send = [kind](Collider& argument) {
        return [kind, &argument](Component& receiver) {
            switch (kind) {
            case Kind::Enter:
                receiver.OnTriggerEnter(argument);
                break;
            case Kind::Stay:
                receiver.OnTriggerStay(argument);
                break;
            case Kind::Exit:
                receiver.OnTriggerExit(argument);
                break;
            }
        };
    };
    SendToObjects(trigger, c, send(other.collider));
    SendToObjects(other, c, send(trigger.collider));
}

void ContactTracker::DeliverCollision(const Contact& c) {
    // Points at x = 1 and x = 3 sum to 4 and give a middle of 2; the max keeps the divisor from
    // being zero.
    Vector3 point = c.pointSum / static_cast<float>(std::max(c.points, 1));
    Vector3 towardA = c.normalSum.normalized();
    auto seenFrom = [&](const Collider::Impl& other, Vector3 normal, Vector3 selfVelocity,
                        Vector3 otherVelocity) {
        Collision collision;
        collision.collider = &other.collider;
        collision.rigidbody = other.body ? &other.body->rigidbody : nullptr;
        collision.point = point;
        collision.normal = normal;
        // If A moves at 5 along x into a resting B, A is told -5 and B is told 5.
        collision.relativeVelocity = otherVelocity - selfVelocity;
        collision.impulse = c.impulse;
        return collision;
    };
    // Both views are built before any handler runs, so what A's handlers do to the bodies does not
    // change what B is told.
    Collision forA = seenFrom(*c.b, towardA, c.velocityA, c.velocityB);
    Collision forB = seenFrom(*c.a, -towardA, c.velocityB, c.velocityA);
    SendToObjects(*c.a, c, [&](Component& receiver) { receiver.OnCollisionEnter(forA); });
    SendToObjects(*c.b, c, [&](Component& receiver) { receiver.OnCollisionEnter(forB); });
}

} // namespace kerbside
