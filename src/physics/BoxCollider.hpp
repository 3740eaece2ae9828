/*
 * Adds a watched size, Vector3::one() at first, to the common collider.
 */
#pragma once

#include "physics/Collider.hpp"

namespace kerbside {

class BoxCollider : public Collider {
  public:
    WatchedField<Vector3, Component> size{this, Vector3::one()};
};

} // namespace kerbside
