#pragma once

#include <cstdint>
#include <vector>

#include "core/Vector3.hpp"
#include "physics/Collider.hpp"
#include "physics/Collision.hpp"

class btDispatcher;
class btManifoldPoint;
class btCollisionObject;

namespace kerbside {

class Component;
class SceneObject;

// Trigger and collision events from the exact contacts of each step. After a step it reads every
// contact manifold (shapes that really touch, not boxes that overlap), keyed per pair of
// colliders, and compares with the pairs of the step before: trigger pairs enter, stay and exit;
// solid pairs report a collision when they start touching. Events go to every component of both
// colliders' objects and of the objects of the bodies they belong to.
class ContactTracker {
  public:
    // Shapes closer than this count as touching for collisions; triggers need a real overlap.
    static constexpr float kTouchDistance = 0.01f;

    ContactTracker();
    void Collect(btDispatcher& dispatcher);
    void Dispatch();
    // The collider leaves the world: its pairs go without an exit and it gets no further events.
    void Forget(const Collider::Impl& collider);
    void Clear();
    size_t knownPairCount() const { return m_known.size(); }

  private:
    struct Contact {
        std::uint64_t key = 0;
        Collider::Impl* a = nullptr; // the lower serial
        Collider::Impl* b = nullptr;
        std::uint32_t serialA = 0;
        std::uint32_t serialB = 0;
        bool trigger = false;
        bool touching = false;
        int points = 0;
        Vector3 pointSum;
        Vector3 normalSum; // toward a
        float impulse = 0;
        Vector3 velocityA;
        Vector3 velocityB;
    };
    enum class Kind { Exit, Enter, Stay };
    struct Event {
        Kind kind;
        std::uint64_t key;
        Contact contact;
    };

    // One contact point as read, in reading order; the points of a pair are summed in that order.
    struct Point {
        std::uint64_t key;
        std::uint32_t order;
        Collider::Impl* first;
        Collider::Impl* second;
        bool trigger;
        const btManifoldPoint* point;
        const btCollisionObject* firstObject;
        const btCollisionObject* secondObject;
    };

    void Merge(Contact& c, const Point& p);
    static bool Holds(const std::vector<Contact>& pairs, std::uint64_t key);
    bool Usable(const Contact& c) const;
    bool Usable(const Collider::Impl& c, std::uint32_t serial) const;
    void Deliver(const Event& e);
    void DeliverTrigger(Kind kind, const Contact& c);
    void DeliverCollision(const Contact& c);
    template <class Hook> void SendToObjects(const Collider::Impl& side, const Contact& c, Hook hook);
    template <class Hook> void SendToComponents(SceneObject& object, Hook hook);
    bool ForgottenWhileDispatching(std::uint32_t serial) const;

    // Every buffer keeps its storage from step to step: a step allocates nothing once warm.
    std::vector<Point> m_points;
    std::vector<Contact> m_found; // by key
    std::vector<Contact> m_known; // by key
    std::vector<Contact> m_next;
    std::vector<Event> m_events;
    std::vector<std::uint32_t> m_forgottenWhileDispatching;
    // Receivers of the event being delivered, one list per nesting level.
    std::vector<std::vector<Component*>> m_receivers;
    size_t m_receiverDepth = 0;
    bool m_dispatching = false;
};

} // namespace kerbside
