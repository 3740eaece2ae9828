#pragma once

#include <cstdint>

#include "physics/Collider.hpp"
#include "physics/Rigidbody.hpp"

namespace kerbside {

// What each of our Bullet collision objects carries as its user pointer: the standalone
// collider it stands for, or the body whose compound shape it is; its layer; and the body it
// moves with, so that a body's own trigger never pairs with the body.
struct CollisionOwner {
    Collider::Impl* collider = nullptr; // standalone shapes: static solids and every trigger
    Rigidbody::Impl* body = nullptr;    // the body moved with (the body itself for a compound)
    int layer = 0;
    bool isCompound = false;
    bool isTrigger = false;
};

} // namespace kerbside
