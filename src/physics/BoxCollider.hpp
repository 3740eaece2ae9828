#pragma once

#include "physics/Collider.hpp"

namespace kerbside {

class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::one();
};

} // namespace kerbside
