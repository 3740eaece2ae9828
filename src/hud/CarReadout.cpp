/*
 * Derives the car's heading from its forward vector and its speed from the velocity's full length;
 * a purely sideways slide counts as positive.
 */
#include "hud/CarReadout.hpp"

#include "core/Mathf.hpp"
#include "core/Transform.hpp"
#include "scenes/CityLayout.hpp"

namespace kerbside {

float CarReadout::HeadingDegrees(const Transform& car) {
    return CityLayout::HeadingOf(car.forward());
}

float CarReadout::SignedSpeedKmh(Vector3 velocity, Vector3 forward) {
    float kmh = velocity.magnitude() * Mathf::KmhPerMetrePerSecond;
    return Vector3::Dot(velocity, forward) < 0 ? -kmh : kmh;
}

} // namespace kerbside
