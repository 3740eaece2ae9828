#pragma once

#include "core/Vector3.hpp"

namespace kerbside {

class Collider;
class Rigidbody;

// A contact between two solid colliders, as seen from one of them.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other body, if any
    Vector3 point;
    Vector3 normal;
    Vector3 relativeVelocity;
    float impulse = 0;
};

} // namespace kerbside
