#pragma once

namespace kerbside {

class Engine;
class SceneObject;
struct PlayerCarParts;

// Puts the support pieces on the cars and in the scenes: engine sound, anti-roll bars, skid
// marks, tyre smoke and surfaces on the player's car; engine sound, anti-roll bars and flip
// removal on a traffic car; the scene tidiers and the frame-time overlay in a scene.
class VehicleSupport {
  public:
    // Stiffness of every car's anti-roll bars, N per whole suspension travel of difference: enough
    // to hold the body flatter in the slaloms, soft enough that the short-travel snake variants
    // still feel their humps.
    static constexpr float kAntiRollFactor = 2500;

    static void AttachToPlayerCar(const PlayerCarParts& car);
    // A traffic car: `root` carries its Rigidbody, with its wheels (WheelColliders) somewhere
    // below it, already built: the bars are paired from where the wheels sit. The engine sound
    // reads the wheels' motor torques and speed through a VehicleDrivetrain added to the root.
    static void AttachToTrafficVehicle(SceneObject& root);
    // The skid-mark and particle tidiers and the frame-time overlay, once per playing scene.
    static void BuildSceneHelpers(Engine& engine);

    // One bar per axle: the wheels below `root` paired left and right by where they sit.
    static void AddAntiRollBars(SceneObject& root, float antiRollFactor);
};

} // namespace kerbside
