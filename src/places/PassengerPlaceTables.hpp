#pragma once

#include "core/Vector3.hpp"

#include <vector>

namespace kerbside {

// The passenger places of the district that is open from the start: kerb spots of the city's
// centre where a passenger waits and where a trip can end. Entry i of both tables belongs to
// place i; the hub copies them when it is built, and bought districts are appended behind them.
class PassengerPlaceTables {
  public:
    static constexpr int placeCount = 66;

    // World positions (x, y, z) where a marker's origin is put.
    static const std::vector<Vector3>& Positions();
    // Euler angles in degrees given to the marker at each place; y is the heading along the kerb.
    static const std::vector<Vector3>& Rotations();
};

} // namespace kerbside
