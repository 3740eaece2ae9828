#pragma once

#include <string>

#include "car/Gearbox.hpp"
#include "car/VehicleController.hpp"
#include "core/Component.hpp"
#include "core/InterfaceRef.hpp"
#include "core/Ref.hpp"

namespace kerbside {

class AudioSource;

// The engine sound of a car: picks the clip from what the driver does and pitches it by the
// engine's revs (or by the wheels' spin when they spin at a standstill). Needs a sound source on
// its own object, and the car's controller and gearbox there too.
class EngineSound : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kFixedUpdate;
    enum class SoundType : int { simple = 0, Advanced = 1 };

    Ref<AudioSource> audiosource;
    InterfaceRef<VehicleController> vehiclecontroller;
    InterfaceRef<Gearbox> gearshift;
    float PitchModifier = 0.5f;
    // Set it to the car's highest engine rpm: the pitch then runs from PitchModifier to
    // PitchModifier + 1.
    float PitchMultiplier = 100;
    float VolumeMultiplier = 100; // nothing reads it
    float StartVolume = 0.6f;     // nothing reads it
    float reverb = 0;
    std::string enginesound;
    std::string acceleratehigh;
    std::string acceleratelow;
    std::string deccelarate;
    std::string idle;
    float spatialblend = 0.173f;
    SoundType _soundtype = SoundType::simple;

    void Start() override;
    void FixedUpdate() override;

    // Chooses the clip for what the car does now and makes sure the source plays.
    void AudioPlay();

  private:
    const std::string& AdvancedClip() const;
    void FollowFuel();
    bool WheelsSpinInPlace() const;
    void UseClip(const std::string& clip);
};

} // namespace kerbside
