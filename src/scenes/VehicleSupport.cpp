/*
 * Fits finished cars with their sound, anti-roll bars and other helper components, and fills a
 * scene with its helper objects. Both attach methods go through AddEngineSound and
 * AddAntiRollBars, then add what only their kind of car needs. The wheels must exist before either
 * is called, since the bars are worked out once from the wheel positions.
 */
#include "scenes/VehicleSupport.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "car/AntiRollBar.hpp"
#include "car/EngineSound.hpp"
#include "car/FlipRemover.hpp"
#include "car/FrameTimeOverlay.hpp"
#include "car/ParticleTidier.hpp"
#include "car/PlayerCar.hpp"
#include "car/SkidMarkTidier.hpp"
#include "car/SkidMarks.hpp"
#include "car/SurfaceSystem.hpp"
#include "car/VehicleDrivetrain.hpp"
#include "core/AudioSource.hpp"
#include "core/Engine.hpp"
#include "physics/WheelCollider.hpp"
#include "scenes/PlayerCarBuilder.hpp"

namespace kerbside {
namespace {

constexpr float kPlayerEngineVolume = 0.55f;
constexpr float kTrafficEngineVolume = 0.35f;
constexpr float kTrafficEngineHeardWithin = 70;
// Wheels whose mounts lie closer than this along the car share an axle.
constexpr float kSameAxle = 0.3f;

// The returned component lets the caller adjust the sound further, as the traffic cars do.
EngineSound& AddEngineSound(SceneObject& root, float volume, float maxRpm) {
    auto& source = root.AddComponent<AudioSource>();
    source.clip = "engine";
    source.loop = true;
    source.volume = volume;
    auto& audio = root.AddComponent<EngineSound>();
    audio.enginesound = "engine";
    audio.PitchMultiplier = maxRpm;
    return audio;
}

struct Mounted {
    WheelCollider* wheel;
    Vector3 local;
};

} // namespace

// Without a root or a car component nothing at all is attached.
void VehicleSupport::AttachToPlayerCar(const PlayerCarParts& car) {
    if (!car.root || !car.car)
        return;
    SceneObject& root = *car.root;
    AddEngineSound(root, kPlayerEngineVolume, car.car->maxRPM);
    AddAntiRollBars(root, kAntiRollFactor);
    root.AddComponent<SkidMarks>();
    root.AddComponent<SurfaceSystem>();
}

void VehicleSupport::AttachToTrafficVehicle(SceneObject& root) {
    // The drivetrain comes first because the engine sound takes its maxRPM.
    auto& drivetrain = root.AddComponent<VehicleDrivetrain>();
    EngineSound& audio = AddEngineSound(root, kTrafficEngineVolume, drivetrain.maxRPM);
    // Heard where it is, and only nearby: a street full of cars must not drown the taxi.
    audio.spatialblend = 1;
    if (auto* source = root.GetComponent<AudioSource>()) {
        source->minDistance = 4;
        source->maxDistance = kTrafficEngineHeardWithin;
    }
    AddAntiRollBars(root, kAntiRollFactor);
    root.AddComponent<FlipRemover>();
}

void VehicleSupport::BuildSceneHelpers(Engine& engine) {
    engine.CreateObject("SkidManager").AddComponent<SkidMarkTidier>();
    engine.CreateObject("ParticleManager").AddComponent<ParticleTidier>();
    engine.CreateObject("GameManager").AddComponent<FrameTimeOverlay>();
}

void VehicleSupport::AddAntiRollBars(SceneObject& root, float antiRollFactor) {
    std::vector<Mounted> wheels;
    // Positions are taken in the root's own space, so the pairing doesn't depend on where the car
    // stands or which way it faces.
    for (WheelCollider* wheel : root.GetComponentsInChildren<WheelCollider>(true))
        wheels.push_back({wheel, root.transform().InverseTransformPoint(wheel->transform().position())});
    // Sorting from front to rear puts the wheels of one axle next to each other, so comparing
    // neighbours is enough.
    std::sort(wheels.begin(), wheels.end(),
              [](const Mounted& a, const Mounted& b) { return a.local.z > b.local.z; });
    // Writing the test as i + 1 keeps it correct for an empty list, where size() - 1 would wrap
    // round.
    for (size_t i = 0; i + 1 < wheels.size();) {
        const Mounted& a = wheels[i];
        const Mounted& b = wheels[i + 1];
        // Neighbours too far apart along the car, or on the same side, make no pair; only the
        // first is skipped, so the second can still pair with the next. The traffic car's wheels
        // at z 1.3, 1.3, -1.3, -1.3 give two bars.
        if (std::fabs(a.local.z - b.local.z) > kSameAxle || (a.local.x < 0) == (b.local.x < 0)) {
            ++i;
            continue;
        }
        auto& bar = root.AddComponent<AntiRollBar>();
        bar.m_mywheelleft = a.local.x < 0 ? a.wheel : b.wheel;
        bar.m_mywheelright = a.local.x < 0 ? b.wheel : a.wheel;
        bar.AntiRollFactor = antiRollFactor;
        i += 2;
    }
}

} // namespace kerbside
