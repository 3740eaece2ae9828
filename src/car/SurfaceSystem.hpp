#pragma once

#include <string>
#include <vector>

#include "car/GroundSurface.hpp"
#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "physics/WheelCollider.hpp"

namespace kerbside {

class AudioSource;
class PuffEmitter;

// Tells the ground under each wheel of a car by the tag of the collider it rests on, and gives the
// wheel that surface's friction curves from the surface table (the resource
// "Surfaces/SurfacePreset"). On ground the table does not know, a wheel has its own curves back.
// Wheels that slip on a surface with particles puff them, and the surface's sound plays.
class SurfaceSystem : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kFixedUpdate | FrameHooks::kUpdate;
    // The wheels it looks after; empty: every wheel under this object.
    std::vector<Ref<WheelCollider>> wheels;
    // A wheel slipping forwards or sideways past these puffs the surface's particles (a little
    // harder than it takes to leave skid marks).
    float particleForwardSlip = 0.6f;
    float particleSidewaysSlip = 0.4f;
    // Seconds between two puffs of one wheel.
    float puffInterval = 0.08f;
    // Plays the surface's clip while a wheel slips on it (optional).
    Ref<AudioSource> surfaceSound;

    // Takes the wheels and their own curves as the scene set them up, and loads the table
    // unless one was given.
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // Loads the table from its resource (done at start; again after the table changed).
    void LoadTable();
    // Uses this table instead of the resource.
    void UseTable(std::vector<GroundSurface> table);
    const std::vector<GroundSurface>& surfaces() const { return m_surfaces; }
    // The surface wheel `index` stood on at the last physics step, or nullptr.
    const GroundSurface* SurfaceUnder(size_t index) const;

  private:
    struct WheelState {
        Ref<WheelCollider> wheel;
        WheelFrictionCurve ownForward, ownSideways;
        int surface = -1;
        float sincePuff = 0;
    };

    int SurfaceIndexOfTag(const std::string& tag) const;
    bool AppliesTo(const GroundSurface& surface, const WheelCollider& wheel) const;
    void ApplyCurves(WheelState& state);
    void MakeParticleSystems();
    bool PuffIfSlipping(WheelState& state, float deltaTime);
    void PlaySurfaceSound(const std::string& clip);

    std::vector<GroundSurface> m_surfaces;
    std::vector<WheelState> m_wheels;
    std::vector<Ref<PuffEmitter>> m_particles; // by surface
    bool m_tableGiven = false;
};

} // namespace kerbside
