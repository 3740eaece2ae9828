#pragma once

#include <string>
#include <vector>

#include "core/Ref.hpp"
#include "core/Template.hpp"
#include "physics/WheelCollider.hpp"

namespace kerbside {

// One kind of ground as the surface system uses it: the ground objects that are this surface
// carry `tagName`; wheels on it get its friction curves (when `applyFrictionCurves`), puff its
// particles when they slip, and its sound plays while they do.
struct GroundSurface {
    std::string name;
    std::string tagName;
    bool applyFrictionCurves = false;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction;
    // The wheels the curves are for: these, or else the wheels whose object carries
    // `wheelTagName`, or else (both empty) every wheel of the car.
    std::vector<Ref<WheelCollider>> wheels;
    std::string wheelTagName;
    bool emitParticles = false;
    // Makes the particle system of the surface (an object with a PuffEmitter).
    Template particleTemplate;
    std::string clip;
};

} // namespace kerbside
