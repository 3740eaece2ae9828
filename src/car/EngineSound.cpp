/*
 * Each physics step chooses a clip, lets the fuel state start or stop the source, and then sets
 * the pitch and spatial values. Start fetches the three components from the car's own object, and
 * FixedUpdate does nothing unless all of them are there. The clip choice has to come before the
 * fuel check, because it starts the source whatever the tank holds.
 */
#include "car/EngineSound.hpp"

#include <cmath>

#include "core/AudioSource.hpp"
#include "core/Input.hpp"

namespace kerbside {
namespace {

constexpr float kThrottleOn = 0.15f;
constexpr float kCoastingClipAbove = 5;
constexpr float kIdleRpmAtMost = 0.5f;
constexpr float kStandstillBelow = 0.3f;
constexpr float kSpinPastLimit = 0.1f;

} // namespace

void EngineSound::Start() {
    gearshift = GetComponent<Gearbox>();
    vehiclecontroller = GetComponent<VehicleController>();
    audiosource = GetComponent<AudioSource>();
    if (audiosource)
        audiosource->loop = true;
}

void EngineSound::FixedUpdate() {
    if (!audiosource || !vehiclecontroller || !gearshift)
        return;
    AudioPlay();
    FollowFuel();
    // Otherwise the pitch follows the revs: with the default fields, 50 rpm gives 50 / 100 + 0.5 =
    // 1.
    if (WheelsSpinInPlace())
        audiosource->pitch = gearshift->forwardSlip();
    else
        audiosource->pitch = gearshift->engineRpm() / PitchMultiplier + PitchModifier;
    audiosource->spatialBlend = spatialblend;
    audiosource->reverbZoneMix = reverb;
}

void EngineSound::AudioPlay() {
    if (!audiosource)
        return;
    if (_soundtype == SoundType::Advanced) {
        if (vehiclecontroller && gearshift)
            UseClip(AdvancedClip());
    } else if (_soundtype == SoundType::simple) {
        UseClip(enginesound);
        if (!audiosource->isPlaying())
            audiosource->Play();
    }
    if (!audiosource->isPlaying())
        audiosource->Play();
}

const std::string& EngineSound::AdvancedClip() const {
    float throttle = vehiclecontroller->throttleInput();
    // Neutral ignores speed: any throttle, or revs above 0.5, gives the high clip.
    if (vehiclecontroller->isNeutral()) {
        bool idling = gearshift->engineRpm() <= kIdleRpmAtMost && throttle == 0;
        return idling ? idle : acceleratehigh;
    }
    // At exactly the threshold the coasting clips win.
    if (std::fabs(throttle) <= kThrottleOn)
        return vehiclecontroller->speed() > kCoastingClipAbove ? deccelarate : acceleratelow;
    return acceleratehigh;
}

void EngineSound::UseClip(const std::string& clip) {
    // A new clip starts from its beginning, as a source given another clip does.
    if (audiosource->clip == clip)
        return;
    audiosource->clip = clip;
    // AudioPlay starts a source only when it is not playing, so this stop is what makes the new
    // clip start.
    audiosource->Stop();
}

void EngineSound::FollowFuel() {
    if (!vehiclecontroller->usesFuel())
        return;
    // With the tank dry the clip choice has just started the source: it goes silent again here.
    bool empty = vehiclecontroller->isTankEmpty();
    if (empty && audiosource->isPlaying())
        audiosource->Stop();
    else if (!empty && !audiosource->isPlaying())
        audiosource->Play();
}

// All four conditions must hold, and slip counts in either direction. With a slip limit of 0.4, a
// slip of 0.6 passes the 0.5 threshold and 0.45 does not.
bool EngineSound::WheelsSpinInPlace() const {
    return vehiclecontroller->wheelRpm() != 0 &&
           std::fabs(gearshift->forwardSlip()) > gearshift->wheelSlipLimit() + kSpinPastLimit &&
           vehiclecontroller->speed() < kStandstillBelow && Input::drive().pedal() != 0;
}

} // namespace kerbside
