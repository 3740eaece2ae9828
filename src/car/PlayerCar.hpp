#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "car/CarControls.hpp"
#include "car/Gearbox.hpp"
#include "car/VehicleController.hpp"
#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

class AudioSource;
class Collider;
class Dropdown;
class Engine;
class Rigidbody;
class WheelCollider;

// The player's car: four physics wheels driven from the player's controls through an engine with
// a torque curve and an automatic gearbox. Sits on the car's root object with its Rigidbody.
//
// Frame order: Start runs `onStart` first, then the car's own start-up. Every Update runs
// `onBeforeUpdate` first, then reads the controls and sets the wheels' torques and steering for
// the physics steps of the next frame, holds the top speed and moves the wheel meshes. So a
// setting a hook changes (the power level's top speed and torque) counts in that same frame.
//
// It is also the car's controller and gearbox for the engine sound, and its nitro store takes the
// nitro cans it drives through.
class PlayerCar : public Component, public VehicleController, public Gearbox {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kFixedUpdate | FrameHooks::kUpdate;
    enum class DriveType { FrontWheels, RearWheels, AllWheels };
    // Wheel order of `wheels` and `wheelMeshes`.
    enum WheelIndex { FrontLeft = 0, FrontRight = 1, RearLeft = 2, RearRight = 3 };

    // --- power (the taxi's power level raises these)
    // A city taxi: lively off the line, about 70 km/h flat out, stronger with every power level.
    float maxspeed = 70;         // top speed, km/h
    float maxEngineTorque = 150; // peak of the engine's torque curve, N·m

    // --- hooks of the game, each run before the car's own work (see above)
    std::function<void()> onStart;
    std::function<void()> onBeforeUpdate;

    // --- engine and gearbox
    DriveType driveType = DriveType::AllWheels;
    float frontTorqueShare = 0.4f; // of all-wheel drive
    float minRPM = 900;            // idle
    float maxRPM = 6500;           // the limiter cuts the torque here
    // Forward gears 1..n, then the reverse gear and the final drive.
    std::vector<float> gearRatios = {3.3f, 2.1f, 1.45f, 1.1f, 0.88f};
    float reverseRatio = 3.3f;
    float finalDrive = 4.1f;
    float drivetrainEfficiency = 0.9f;
    float upShiftRPM = 5600;
    float downShiftRPM = 2600;
    float shiftTime = 0.15f; // seconds without drive while the gearbox changes gear
    // How far the engine revs above the wheels when pulling away (the clutch slips).
    float launchRPM = 1600;
    float maxReverseSpeed = 25; // km/h
    // The drive fades out over this many km/h below the top speed.
    float speedLimitFade = 4;

    // --- brakes, per wheel, N·m
    float brakeTorque = 1400;
    float rearBrakeShare = 0.6f;
    float handbrakeTorque = 5000;
    float engineBrakeTorque = 45; // drive wheels, off the throttle
    float holdBrakeTorque = 400;  // keeps a car that stands with no input from creeping

    // --- steering
    float maxSteerAngle = 34;      // degrees, at a standstill
    float highSpeedSteerAngle = 9; // degrees, at highSpeedSteerAt and above
    float highSpeedSteerAt = 110;  // km/h
    float steerSpeed = 4;          // steer input units per second the front wheels follow at
    // On/off steering (keys, d-pad, on-screen arrows) eases in: this long from straight to its
    // lock at a walk, and the longer time at fastRampAt and above; let go, it centres at
    // steerSpeed. Its lock keeps the sideways pull within digitalGrip (m/s²) for the wheel base,
    // so a tap changes lanes instead of spinning the car. Held on past a tap, the lock widens
    // over digitalGripRiseTime to what heldDigitalGrip allows, so a held key takes a corner at
    // town speed; the handbrake lifts the limit altogether. These are the plain car's; with
    // keyHelps on the key… values below take their place.
    float digitalRampTime = 0.6f;     // s
    float digitalFastRampTime = 1.1f; // s
    float fastRampAt = 80;            // km/h
    float digitalGrip = 6;            // m/s²
    float tapSeconds = 0.5f;          // s a key is held before the lock starts to widen
    float heldDigitalGrip = 12;       // m/s²
    float digitalGripRiseTime = 0.5f; // s
    float wheelBase = 2.55f;          // m, front to rear axle

    // --- the keys' helps: a car steered by on/off keys, as most players drive it, gets a lock that
    // suits the speed, more sideways grip, a yaw that follows the wheels and a brake that sheds what
    // a held corner cannot carry. The stick, the on-screen wheel, tilt and the autopilot drive the
    // plain car, and so does the snake track (its ghosts were driven without the helps).
    bool keyHelps = true;
    float keyRampTime = 0.15f;  // s from straight to a tap's lock
    float keyTapGrip = 5;       // m/s² of sideways pull a tap's lock asks for
    float keyTapSeconds = 0.3f; // s a key is held before the lock starts to widen
    // m/s² the lock widens to while the key is held on: more than tyres hold, so the brake help
    // comes in and the car tightens its line as it slows.
    float keyHeldGrip = 24;
    float keyWidenTime = 0.25f;  // s
    float keyTightestTurn = 5;   // m, radius the keys keep to at and above keyFullLockBelow
    float keyFullLockBelow = 10; // km/h: slower, the keys reach the full lock for manoeuvring
    float keyExtraGrip = 10;     // m/s² sideways the grip help adds to the tyres' own
    float keyYawResponse = 10;   // 1/s: how closely the car's turning follows its front wheels
    float keyCentreSpeed = 10;   // steer units per second the wheels centre at once the keys are let go
    float keyBrakeAbove = 6;     // m/s² of asked-for sideways pull beyond which the brake helps
    float keyBrakeSpan = 4;      // m/s² more that bring the full brake help
    float keyBrakeShare = 1;     // of the pedal's full brake

    // --- grip (the engine sound tells wheel spin by forward slip beyond this)
    float slipLimit = 0.4f;
    // Centre of mass relative to the root (the root stands on the ground): low, so the car
    // leans but does not roll over in city turns.
    Vector3 centerOfMass = {0, 0.3f, 0.05f};

    // --- fuel
    bool useFuel = false;
    float fuelCapacity = 45;      // litres
    float fuel = 45;              // litres in the tank
    float fuelPerSecond = 0.012f; // litres per second at full throttle (a tenth of it idling)

    // --- nitro: held "Nitro" button adds torque while the store lasts
    float nitro = 0;
    float maxNitro = 100;
    float nitroTorqueFactor = 1.6f;
    float nitroPerSecond = 20;
    Ref<AudioSource> nitroPickupSound;

    // --- parts, set by the builder (order of WheelIndex)
    std::array<Ref<WheelCollider>, 4> wheels;
    std::array<Ref<SceneObject>, 4> wheelMeshes;
    CarControls controls;

    void Awake() override;
    void Start() override;
    void Update() override;
    // The keys' grip and yaw helps act on every physics step.
    void FixedUpdate() override;
    // Drives through a nitro can: takes it while the store has room and removes it from the road.
    void OnTriggerEnter(Collider& other) override;

    // --- control types
    // The game's own settings key (not one of the progress keys) that keeps the chosen control
    // type between runs.
    static constexpr const char* kControlTypeKey = "kerbside.controlType";
    // Sets the control type and remembers it in the settings store.
    void SetControlType(MobileControlType type);
    // The control type remembered from an earlier run, or `fallback`.
    static MobileControlType RememberedControlType(MobileControlType fallback);
    MobileControlType controlType() const { return controls.type; }
    // Fills the pause menu's chooser with the control types ("Кнопки", "Руль", "Наклон"), shows
    // the current one and switches the car's type when the player picks another.
    void BindControlChooser(Dropdown& chooser);
    // Creates the on-screen control widgets (a holder object "CarControls" at the scene's root).
    void BuildOnScreenControls(Engine& engine);

    // A nitro pickup: taken only while the store is below its maximum; plays the pickup's sound
    // (a clip name) on `nitroPickupSound`. Returns whether it was taken.
    bool TakeNitro(float amount, const std::string& pickUpSound = {});
    void Refuel() { fuel = fuelCapacity; }

    // --- read-only state
    Rigidbody* body() const { return m_body.get(); }
    float speed() const override; // km/h over the ground, never negative
    float forwardSpeed() const;   // km/h along the car's heading, negative backing up
    // Pedals and steering the driver gives now (every source together).
    float gasInput() const { return m_inputs.gas; }
    float brakeInput() const { return m_inputs.brake; }
    float steerInput() const { return m_inputs.steer; }
    bool handbrakeInput() const { return m_inputs.handbrake; }
    // What the engine gets, 0..1: the gas pedal, or the brake pedal while backing up.
    float throttleInput() const override { return m_throttle; }
    // Service brake applied, 0..1: the brake pedal, or the gas pedal while backing up.
    float brakingInput() const { return m_braking; }
    float engineRpm() const override { return m_engineRpm; }
    // -1 reverse, 0 neutral, 1..gear count.
    int gear() const { return m_gear; }
    int gearCount() const { return static_cast<int>(gearRatios.size()); }
    bool isNeutral() const override { return m_gear == 0; }
    bool isReversing() const { return m_gear < 0; }
    bool isShifting() const { return m_shiftTimer > 0; }
    float currentSteerAngle() const { return m_steerAngle; }
    // The steering lock the current speed allows.
    float steerLimit() const;
    // The lock on/off steering eases to at the current speed and for how long the key has been
    // held (no more than steerLimit()).
    float digitalSteerLimit() const;
    // The lock a tap of the keys eases to at the current speed, before holding widens it.
    float digitalTapLimit() const;
    // The steering now, -1..1 of steerLimit() (after the easing; what the front wheels do).
    float steerPosition() const { return m_steer; }
    // Average of the drive wheels: revolutions per minute, forward slip of those on the ground.
    float wheelRpm() const override;
    float forwardSlip() const override;
    float wheelSlipLimit() const override { return slipLimit; }
    bool usesFuel() const override { return useFuel; }
    bool isTankEmpty() const override { return useFuel && fuel <= 0; }
    bool isFrozen() const;

  private:
    bool Drives(int wheel) const;
    bool Steers(int wheel) const { return wheel == FrontLeft || wheel == FrontRight; }
    float DriveShare(int wheel) const;
    float GearRatio(int gear) const;
    float WheelRadius() const;
    float EffectiveFinalDrive() const;
    float EngineRpmAt(float wheelRpmValue, int gear) const;
    float TorqueCurve(float rpm) const;

    void ChooseDirection(float speedKmh);
    void ShiftGears(float deltaTime);
    void UpdateEngine(float deltaTime);
    void UpdateSteering(float deltaTime);
    float DigitalLockFor(float grip) const;
    bool KeyHelpsOn() const;
    float KeyLockWithHelps() const;
    float TightestKeyLock() const;
    // The sideways pull (m/s²) the steering asks for at the present speed.
    float AskedSidewaysPull() const;
    void ApplyKeyBrakeHelp();
    void HelpKeyCornering(float deltaTime);
    int GroundedWheels() const;
    // Of the engine's drive, what the tyres have left beside the keys' cornering: held hard into
    // a corner the car keeps its speed instead of gathering more and running wide.
    float CorneringDriveShare() const;
    float EngineTorqueNow(float speedKmh, float deltaTime);
    void ApplyWheelTorques(float speedKmh, float deltaTime);
    void HoldTopSpeed();
    void HoldStill();
    void UseFuel(float deltaTime);
    void MoveWheelMeshes();

    Ref<Rigidbody> m_body;
    CarInputs m_inputs;
    float m_throttle = 0;
    float m_braking = 0;
    float m_engineRpm = 0; // the engine is off until the car starts
    int m_gear = 0;
    float m_shiftTimer = 0;
    float m_steer = 0;        // smoothed steer input
    float m_digitalHeld = 0;  // seconds the on/off steering has been held one way
    bool m_keysSteer = false; // the keys steered last, not the stick, the wheel or the autopilot
    float m_steerAngle = 0;
    bool m_nitroOn = false;
};

} // namespace kerbside
