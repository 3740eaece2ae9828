/*
 * Converts the stored surface entries into the GroundSurface records that the surface system works
 * with. GroundSurfaces builds a fresh list in table order, so a later edit to addsurface does not
 * reach lists already handed out. CurveOf fills the friction curves for both directions.
 */
#include "car/SurfacePresetTable.hpp"

#include "core/Log.hpp"
#include "core/SceneObject.hpp"
#include "physics/WheelCollider.hpp"

namespace kerbside {
namespace {

// A template because ForwardSlip and SideSlip are unrelated types that share these field names.
template <class Slip> WheelFrictionCurve CurveOf(const Slip& slip) {
    WheelFrictionCurve curve;
    curve.extremumSlip = slip.extremumslip;
    curve.extremumValue = slip.extremumvalue;
    curve.asymptoteSlip = slip.asymptoteslip;
    curve.asymptoteValue = slip.asymptotevalue;
    curve.stiffness = slip.Stiffness;
    return curve;
}

} // namespace

void SurfacePresetTable::SetDefualts(int i) {
    if (i < 0 || static_cast<size_t>(i) >= addsurface.size()) {
        Log::Line("SetDefualts: surface index " + std::to_string(i) + " is out of range (there are " +
                  std::to_string(addsurface.size()) + " surfaces)");
        return;
    }
    addsurface[static_cast<size_t>(i)].SurfaceName = "NewSurfacePreset" + std::to_string(i);
}

std::vector<GroundSurface> SurfacePresetTable::GroundSurfaces() const {
    std::vector<GroundSurface> surfaces;
    surfaces.reserve(addsurface.size());
    for (const AddSurface& s : addsurface) {
        GroundSurface g;
        g.name = s.SurfaceName;
        g.tagName = s.TagName;
        g.applyFrictionCurves = s.usewheelfrictincurve;
        g.forwardFriction = CurveOf(s.forwardslip);
        g.sidewaysFriction = CurveOf(s.sideslip);
        // The wheels listed directly come first, then the colliders found on WheelObject. If the
        // list stays empty, SurfaceSystem::AppliesTo goes by wheelTagName instead.
        g.wheels = s.forwardslip.physicswheel;
        for (const Ref<SceneObject>& object : s.forwardslip.WheelObject)
            if (object)
                if (auto* wheel = object->GetComponent<WheelCollider>())
                    g.wheels.emplace_back(wheel);
        g.wheelTagName = s.forwardslip.PhysicsWheelTagName;
        g.emitParticles = s.EmitParticle;
        g.particleTemplate = s.ParticleTemplate;
        g.clip = s.clip;
        surfaces.push_back(std::move(g));
    }
    return surfaces;
}

} // namespace kerbside
