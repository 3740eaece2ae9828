#pragma once

#include "core/Vector3.hpp"

namespace kerbside {

// One knock the player's car took, as the picture's effects need it.
struct CarHit {
    Vector3 point;
    Vector3 normal;         // out of the obstacle, toward the car
    float closingSpeed = 0; // how fast the car and the obstacle came together, m/s
    float slidingSpeed = 0; // how fast they slid along each other, m/s
    bool againstVehicle = false;
};

} // namespace kerbside
