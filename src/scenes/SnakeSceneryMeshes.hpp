#pragma once

#include "core/Mesh.hpp"

namespace kerbside {

// What the snake track's driver sees beyond the barriers, one stretch of track long: the bay with
// wave crests, the piers that carry the road, islands, and shores with a skyline on both sides.
// Stretches take their turn through a few variants, so the view changes without a seed.
class SnakeSceneryMeshes {
  public:
    static constexpr int kVariants = 3;

    // Centred on the stretch at the water's level; the road runs along x, `roadHeight` above it.
    static Mesh Surroundings(int variant, float length, float roadHeight);
};

} // namespace kerbside
