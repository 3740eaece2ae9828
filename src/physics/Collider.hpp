#pragma once

#include "core/Component.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

class Rigidbody;

// A physics shape on an object. A trigger volume reports enter, stay (every physics step) and leave
// of other colliders to the components of both objects and pushes nothing. A disabled collider or
// one on a hidden object takes no part and reports nothing more.
class Collider : public Component {
public:
    bool isTrigger = false;
    // Offset of the shape's centre from the object.
    Vector3 center;
    float friction = 0.6f;
    float bounciness = 0;

    ~Collider() override;

    // The body this collider moves with (on its object or a parent), or nullptr for a static one.
    Rigidbody* attachedRigidbody() const;

    void Awake() override;
    void OnDestroy() override;

    struct Impl;
    Impl* impl() const { return m_impl; }

protected:
    Impl* m_impl = nullptr;
};

} // namespace kerbside
