/*
 * Adds the same angle on all three axes, unscaled by step time.
 */
#include "vehicle/NxNitroSetup.hpp"

namespace kerbside {

void NxNitroSetup::FixedUpdate() { transform().Rotate({RotationSpeed, RotationSpeed, RotationSpeed}); }

} // namespace kerbside
