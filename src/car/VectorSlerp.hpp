#pragma once

#include "core/Vector3.hpp"

namespace kerbside {

// Spherical interpolation of two vectors taken from the world origin: the direction of `a` turns
// toward that of `b` by the fraction t (clamped to [0, 1]) of the angle between them, and the
// length goes linearly from |a| to |b|.
class VectorSlerp {
  public:
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
};

} // namespace kerbside
