#pragma once

#include "core/Vector3.hpp"

namespace kerbside {

// The flat ground the whole city stands on: one area for both the solid tiles the wheels roll on
// and the grass drawn over them, so what is seen and what holds the car cannot part. It reaches
// far past the city on every side; a test keeps every part of the layout at least kMargin inside,
// so a city grown past it fails there instead of dropping the car off under visible grass.
class CityGround {
  public:
    static constexpr float kMinX = -1600, kMaxX = 2400;
    static constexpr float kMinZ = -1050, kMaxZ = 1350;
    // Solids are tiles rather than one huge box: wheel rays miss boxes much over a kilometre across.
    static constexpr float kTile = 200;
    static constexpr float kMargin = 500;

    static constexpr float SizeX() { return kMaxX - kMinX; }
    static constexpr float SizeZ() { return kMaxZ - kMinZ; }
    static constexpr Vector3 Centre() { return {(kMinX + kMaxX) / 2, 0, (kMinZ + kMaxZ) / 2}; }
};

// Whole tiles end where the grass ends.
static_assert(static_cast<int>(CityGround::SizeX()) % static_cast<int>(CityGround::kTile) == 0);
static_assert(static_cast<int>(CityGround::SizeZ()) % static_cast<int>(CityGround::kTile) == 0);

} // namespace kerbside
