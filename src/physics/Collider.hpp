#pragma once

#include "core/Component.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

class Rigidbody;

// A physics shape on an object. A trigger volume reports enter, stay (every physics step) and leave
// of other colliders to the components of both objects and pushes nothing. A disabled collider or
// one on a hidden object takes no part and reports nothing more.
//
// Events are per pair of colliders and come from the shapes really touching in that step. They go
// to every enabled component of the collider's object and, when the collider moves with a body on
// a parent, of the body's object too; the argument is the other collider. A trigger pairs with the
// solid colliders of bodies, and a trigger riding on a body also with standing ones; triggers never
// pair with triggers, nor with the body they ride on. An enter comes in the first step of
// contact, a stay in each later one, an exit in the first step apart; leaving before entering
// within a step. A collider that stops taking part (disabled, hidden, destroyed, or its trigger
// flag or body changed) drops its pairs with no exit, and a fresh enter comes when it is back.
// Two solid colliders report a collision once when they start touching (one of them on a body
// that is not kinematic) and again only after they have come apart. Colliders on a body share the
// body's layer and its first collider's friction and bounciness; others have their own object's.
class Collider : public Component {
  public:
    // Writes of the shape's fields are watched: the world re-syncs only colliders that changed.
    WatchedField<bool, Component> isTrigger{this, false};
    // Offset of the shape's centre from the object.
    WatchedField<Vector3, Component> center{this};
    float friction = 0.6f;
    float bounciness = 0;

    Collider();
    ~Collider() override;

    // The body this collider moves with (on its object or a parent), or nullptr for a static one.
    Rigidbody* attachedRigidbody() const;

    void Awake() override;
    void OnDestroy() override;

    struct Impl;
    Impl* impl() const { return m_impl; }

  protected:
    void OnStateChanged() override;

    Impl* m_impl = nullptr;
};

} // namespace kerbside
