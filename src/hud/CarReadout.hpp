#pragma once

#include "core/Vector3.hpp"

namespace kerbside {

class Transform;

// What the HUD and the trace read off the player's car, one way for both.
class CarReadout {
  public:
    // Rotation about y in degrees, 0 facing +z and 90 facing +x, in (-180, 180].
    static float HeadingDegrees(const Transform& car);
    // Speed over the ground in km/h, negative while the car moves backwards along its heading.
    static float SignedSpeedKmh(Vector3 velocity, Vector3 forward);
};

} // namespace kerbside
