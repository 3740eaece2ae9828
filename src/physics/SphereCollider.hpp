#pragma once

#include "physics/Collider.hpp"

namespace kerbside {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
};

} // namespace kerbside
