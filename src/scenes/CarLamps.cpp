/*
 * Each frame, sets the rear lamps' tint from the car's braking and reversing state; an unset car
 * leaves both alone, and an unset lamp is skipped.
 */
#include "scenes/CarLamps.hpp"

#include "car/PlayerCar.hpp"
#include "core/MeshRenderer.hpp"

namespace kerbside {

void CarLamps::LateUpdate() {
    if (!car)
        return;
    if (brakeLights) {
        float glow = car->brakingInput() > 0.05f ? 1.f : kDimBrake;
        brakeLights->tint = {glow, glow, glow, 1};
    }
    if (reverseLights) {
        bool on = car->isReversing();
        reverseLights->unlit = on;
        float shade = on ? 1.f : 0.55f;
        reverseLights->tint = {shade, shade, shade, 1};
    }
}

} // namespace kerbside
