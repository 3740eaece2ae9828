#pragma once

#include "core/Vector3.hpp"

namespace kerbside {

class Collider;
class Rigidbody;

// A contact between two solid colliders, as seen from one of them.
struct Collision {
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // the other body, if any
    Vector3 point;                  // middle of the touching points
    Vector3 normal;                 // from the other collider toward this one
    Vector3 relativeVelocity;       // the other's velocity minus this one's at the point, as they met
    float impulse = 0;              // total push of the contact in its first step
};

} // namespace kerbside
