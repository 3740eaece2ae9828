/*
 * Adds a radius, 0.5 unless set, to the common collider.
 */
#pragma once

#include "physics/Collider.hpp"

namespace kerbside {

class SphereCollider : public Collider {
  public:
    WatchedField<float, Component> radius{this, 0.5f};
};

} // namespace kerbside
