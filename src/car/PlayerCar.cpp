#include "car/PlayerCar.hpp"

#include <algorithm>
#include <cmath>

#include "car/NitroPickup.hpp"
#include "core/AudioSource.hpp"
#include "core/Dropdown.hpp"
#include "core/Input.hpp"
#include "core/Mathf.hpp"
#include "core/Quaternion.hpp"
#include "core/SettingsStore.hpp"
#include "core/Time.hpp"
#include "physics/Collider.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/WheelCollider.hpp"

namespace kerbside {
namespace {

// Below this the car counts as standing: the brake pedal then backs it up.
constexpr float kStandstillKmh = 1.5f;
// How quickly the engine's revs follow their target (per second).
constexpr float kRpmResponse = 12;
constexpr float kDefaultWheelRadius = 0.34f;
// The keys' yaw and grip helps work above this speed.
constexpr float kHelpFromMetresPerSecond = 2.5f;
// The keys' brake help fades in over this band of speed.
constexpr float kKeyBrakeFromKmh = 15;
constexpr float kKeyBrakeFadeKmh = 10;

} // namespace

void PlayerCar::Awake() {
    m_body = GetComponent<Rigidbody>();
}

void PlayerCar::Start() {
    if (onStart)
        onStart();
    if (!m_body)
        m_body = GetComponent<Rigidbody>();
    if (m_body)
        m_body->SetCenterOfMass(centerOfMass);
    fuel = Mathf::Clamp(fuel, 0.f, fuelCapacity);
    m_engineRpm = minRPM;
    m_gear = 0;
    controls.SetType(RememberedControlType(controls.type));
    MoveWheelMeshes();
}

void PlayerCar::Update() {
    if (onBeforeUpdate)
        onBeforeUpdate();
    if (!m_body)
        return;
    float deltaTime = Time::deltaTime();
    m_inputs = controls.Read(deltaTime);
    if (isFrozen()) {
        HoldStill();
        UpdateEngine(deltaTime);
        MoveWheelMeshes();
        return;
    }
    float speedKmh = forwardSpeed();
    ChooseDirection(speedKmh);
    ShiftGears(deltaTime);
    UpdateEngine(deltaTime);
    UpdateSteering(deltaTime);
    ApplyKeyBrakeHelp();
    ApplyWheelTorques(speedKmh, deltaTime);
    HoldTopSpeed();
    UseFuel(deltaTime);
    MoveWheelMeshes();
}

void PlayerCar::FixedUpdate() {
    HelpKeyCornering(Time::fixedDeltaTime());
}

// ---------------------------------------------------------------- controls

void PlayerCar::SetControlType(MobileControlType type) {
    controls.SetType(type);
    SettingsStore::Current().SetInt(kControlTypeKey, static_cast<int>(type));
}

MobileControlType PlayerCar::RememberedControlType(MobileControlType fallback) {
    int stored = SettingsStore::Current().GetInt(kControlTypeKey, static_cast<int>(fallback));
    int count = static_cast<int>(CarControls::TypeNames().size());
    // A value from another version or a damaged file keeps the car's own choice.
    if (stored >= 0 && stored < count)
        return static_cast<MobileControlType>(stored);
    SettingsStore::Current().ReportOutOfRange(kControlTypeKey, "which is no control type");
    return fallback;
}

void PlayerCar::BindControlChooser(Dropdown& chooser) {
    chooser.options = CarControls::TypeNames();
    chooser.value = static_cast<int>(RememberedControlType(controls.type));
    chooser.onValueChanged = [car = Ref<PlayerCar>(this)](int index) {
        if (car)
            car->SetControlType(static_cast<MobileControlType>(index));
    };
}

void PlayerCar::BuildOnScreenControls(Engine& engine) {
    controls.BuildWidgets(engine);
}

bool PlayerCar::TakeNitro(float amount, const std::string& pickUpSound) {
    if (nitro >= maxNitro)
        return false;
    nitro = std::min(maxNitro, nitro + amount);
    if (nitroPickupSound) {
        if (!pickUpSound.empty())
            nitroPickupSound->clip = pickUpSound;
        nitroPickupSound->Play();
    }
    return true;
}

void PlayerCar::OnTriggerEnter(Collider& other) {
    auto* pickup = other.gameObject().GetComponentInParent<NitroPickup>();
    auto* can = dynamic_cast<Component*>(pickup);
    // Each of the car's colliders may enter the same can within one step: it is taken once.
    if (!can || can->gameObject().isDestroyPending())
        return;
    if (TakeNitro(pickup->nitroAmount(), pickup->pickUpClip()))
        Object::Destroy(can->gameObject());
}

// ---------------------------------------------------------------- read-only state

float PlayerCar::speed() const {
    return m_body ? m_body->velocity().magnitude() * Mathf::KmhPerMetrePerSecond : 0.f;
}

float PlayerCar::forwardSpeed() const {
    return m_body ? Vector3::Dot(m_body->velocity(), transform().forward()) * Mathf::KmhPerMetrePerSecond
                  : 0.f;
}

float PlayerCar::steerLimit() const {
    return Mathf::Lerp(maxSteerAngle, highSpeedSteerAngle, speed() / highSpeedSteerAt);
}

float PlayerCar::wheelRpm() const {
    float sum = 0;
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        if (!Drives(i) || !wheels[i])
            continue;
        sum += wheels[i]->rpm();
        ++count;
    }
    return count ? sum / count : 0.f;
}

float PlayerCar::forwardSlip() const {
    float sum = 0;
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        WheelHit hit;
        if (!Drives(i) || !wheels[i] || !wheels[i]->GetGroundHit(hit))
            continue;
        sum += hit.forwardSlip;
        ++count;
    }
    return count ? sum / count : 0.f;
}

bool PlayerCar::isFrozen() const {
    return m_body && HasFlag(m_body->constraints(), RigidbodyConstraints::FreezePosition);
}

// ---------------------------------------------------------------- drivetrain

bool PlayerCar::Drives(int wheel) const {
    switch (driveType) {
    case DriveType::FrontWheels:
        return wheel == FrontLeft || wheel == FrontRight;
    case DriveType::RearWheels:
        return wheel == RearLeft || wheel == RearRight;
    case DriveType::AllWheels:
        return true;
    }
    return false;
}

float PlayerCar::DriveShare(int wheel) const {
    if (!Drives(wheel))
        return 0;
    if (driveType != DriveType::AllWheels)
        return 0.5f;
    return Steers(wheel) ? frontTorqueShare * 0.5f : (1 - frontTorqueShare) * 0.5f;
}

float PlayerCar::GearRatio(int gearNumber) const {
    if (gearNumber < 0)
        return reverseRatio;
    if (gearNumber == 0 || gearNumber > gearCount())
        return 0;
    return gearRatios[gearNumber - 1];
}

float PlayerCar::WheelRadius() const {
    for (const auto& wheel : wheels)
        if (wheel)
            return wheel->radius;
    return kDefaultWheelRadius;
}

float PlayerCar::EffectiveFinalDrive() const {
    // A top speed raised past what the gears reach lengthens the final drive, so the top gear
    // still gets there just under the limiter.
    if (gearRatios.empty())
        return finalDrive;
    float wheelRpmAtTop =
        maxspeed * 1.05f / Mathf::KmhPerMetrePerSecond / (2 * Mathf::PI * WheelRadius()) * 60;
    float reachable = 0.97f * maxRPM / (wheelRpmAtTop * gearRatios.back());
    return std::min(finalDrive, reachable);
}

float PlayerCar::EngineRpmAt(float wheelRpmValue, int gearNumber) const {
    return std::fabs(wheelRpmValue) * GearRatio(gearNumber) * EffectiveFinalDrive();
}

float PlayerCar::TorqueCurve(float rpm) const {
    // Share of the peak torque: 65 % at idle, the peak at 60 % of the rev range, 80 % at the top.
    float x = Mathf::Clamp01((rpm - minRPM) / std::max(1.f, maxRPM - minRPM));
    constexpr float kPeakAt = 0.6f;
    if (x < kPeakAt)
        return Mathf::Lerp(0.65f, 1.f, x / kPeakAt);
    return Mathf::Lerp(1.f, 0.8f, (x - kPeakAt) / (1 - kPeakAt));
}

void PlayerCar::ChooseDirection(float speedKmh) {
    bool standing = std::fabs(speedKmh) < kStandstillKmh;
    bool gas = m_inputs.gas > 0, brake = m_inputs.brake > 0;
    if (standing && !gas && !brake) {
        m_gear = 0;
    } else if (m_gear >= 0) {
        if (standing && brake && !gas)
            m_gear = -1;
        else if (m_gear == 0 && (gas || speedKmh > kStandstillKmh))
            m_gear = 1;
    } else if (gas && speedKmh > -kStandstillKmh) {
        m_gear = 1;
    }
    // Backing up swaps the pedals' roles: the brake pedal drives, the gas pedal brakes.
    m_throttle = m_gear < 0 ? m_inputs.brake : m_inputs.gas;
    m_braking = m_gear < 0 ? m_inputs.gas : m_inputs.brake;
}

void PlayerCar::ShiftGears(float deltaTime) {
    if (m_shiftTimer > 0) {
        m_shiftTimer = std::max(0.f, m_shiftTimer - deltaTime);
        return;
    }
    if (m_gear <= 0)
        return;
    float wheels = wheelRpm();
    float rpm = EngineRpmAt(wheels, m_gear);
    if (m_gear < gearCount() && rpm > upShiftRPM) {
        ++m_gear;
        m_shiftTimer = shiftTime;
    } else if (m_gear > 1 && rpm < downShiftRPM && EngineRpmAt(wheels, m_gear - 1) < upShiftRPM) {
        --m_gear;
        m_shiftTimer = shiftTime;
    }
}

void PlayerCar::UpdateEngine(float deltaTime) {
    float target;
    if (isTankEmpty()) {
        target = 0;
    } else if (m_gear == 0) {
        target = minRPM + m_throttle * (maxRPM - minRPM) * 0.8f;
    } else {
        float fromWheels = EngineRpmAt(wheelRpm(), m_gear);
        target = Mathf::Clamp(std::max(fromWheels, minRPM + m_throttle * launchRPM), minRPM, maxRPM);
    }
    m_engineRpm = Mathf::Lerp(m_engineRpm, target, 1 - std::exp(-kRpmResponse * deltaTime));
}

float PlayerCar::DigitalLockFor(float grip) const {
    float limit = steerLimit();
    if (m_inputs.handbrake)
        return limit;
    float metresPerSecond = speed() / Mathf::KmhPerMetrePerSecond;
    if (metresPerSecond < 0.5f)
        return limit;
    float gripLock = std::atan(wheelBase * grip / (metresPerSecond * metresPerSecond)) * Mathf::Rad2Deg;
    return std::min(limit, gripLock);
}

float PlayerCar::digitalTapLimit() const {
    if (!keyHelps)
        return DigitalLockFor(digitalGrip);
    return std::min(DigitalLockFor(keyTapGrip), TightestKeyLock());
}

float PlayerCar::digitalSteerLimit() const {
    if (keyHelps)
        return KeyLockWithHelps();
    float widening = Mathf::Clamp01((m_digitalHeld - tapSeconds) / std::max(digitalGripRiseTime, 1e-3f));
    return DigitalLockFor(Mathf::Lerp(digitalGrip, heldDigitalGrip, widening));
}

float PlayerCar::TightestKeyLock() const {
    // At a walk the keys reach the full lock, to get out of a tight spot; above it they keep to a
    // turning circle a key can aim, or the nose swings round faster than a player lets go.
    float radiusLock = std::atan(wheelBase / std::max(keyTightestTurn, 0.1f)) * Mathf::Rad2Deg;
    return Mathf::Lerp(steerLimit(), std::min(radiusLock, steerLimit()),
                       speed() / std::max(keyFullLockBelow, 0.1f));
}

float PlayerCar::KeyLockWithHelps() const {
    if (m_inputs.handbrake)
        return steerLimit();
    float widening = Mathf::Clamp01((m_digitalHeld - keyTapSeconds) / std::max(keyWidenTime, 1e-3f));
    return std::min(DigitalLockFor(Mathf::Lerp(keyTapGrip, keyHeldGrip, widening)), TightestKeyLock());
}

bool PlayerCar::KeyHelpsOn() const {
    return keyHelps && m_keysSteer && !m_inputs.handbrake && !isFrozen();
}

float PlayerCar::AskedSidewaysPull() const {
    float metresPerSecond = forwardSpeed() / Mathf::KmhPerMetrePerSecond;
    return metresPerSecond * metresPerSecond * std::tan(std::fabs(m_steerAngle) * Mathf::Deg2Rad) /
           std::max(wheelBase, 0.1f);
}

void PlayerCar::ApplyKeyBrakeHelp() {
    if (!KeyHelpsOn() || !m_inputs.digitalSteer || m_gear <= 0)
        return;
    // Held hard into a corner too fast for the tyres, the brake takes off the speed the corner
    // cannot carry, as a driver's foot would: the car goes round instead of running wide.
    // At a walk the tyres hold the tightest turn anyway.
    float help = Mathf::Clamp01((AskedSidewaysPull() - keyBrakeAbove) / std::max(keyBrakeSpan, 0.1f)) *
                 Mathf::Clamp01((speed() - kKeyBrakeFromKmh) / kKeyBrakeFadeKmh);
    if (help <= 0)
        return;
    m_braking = std::max(m_braking, help * keyBrakeShare);
}

int PlayerCar::GroundedWheels() const {
    int count = 0;
    for (const auto& wheel : wheels)
        if (wheel && wheel->isGrounded())
            ++count;
    return count;
}

void PlayerCar::HelpKeyCornering(float deltaTime) {
    if (!m_body || !KeyHelpsOn() || GroundedWheels() < 3)
        return;
    Vector3 forward = transform().forward(), right = transform().right();
    forward.y = right.y = 0;
    if (forward.sqrMagnitude() < 0.5f || right.sqrMagnitude() < 0.5f)
        return;
    forward = forward.normalized();
    right = right.normalized();
    Vector3 velocity = m_body->velocity();
    float along = Vector3::Dot(velocity, forward), across = Vector3::Dot(velocity, right);
    // Creeping off a wall or out of a tight spot the car is left to its tyres.
    if (along < kHelpFromMetresPerSecond)
        return;
    // The car turns as its front wheels point, the way a tyre that never slides would turn it.
    float wantedYaw = along * std::tan(m_steerAngle * Mathf::Deg2Rad) / std::max(wheelBase, 0.1f);
    Vector3 spin = m_body->angularVelocity();
    spin.y += (wantedYaw - spin.y) * (1 - std::exp(-keyYawResponse * deltaTime));
    m_body->SetAngularVelocity(spin);
    // And grips sideways a good deal better than a plain tyre: the slide is taken off, up to the
    // extra grip.
    float limit = keyExtraGrip * deltaTime;
    m_body->AddForce(right * -Mathf::Clamp(across, -limit, limit), ForceMode::VelocityChange);
}

void PlayerCar::UpdateSteering(float deltaTime) {
    float target = m_inputs.steer;
    float rate = steerSpeed;
    // The keys stay in charge after they are let go, until another way of steering takes over.
    if (m_inputs.digitalSteer)
        m_keysSteer = true;
    else if (m_inputs.steer != 0 || m_inputs.handbrake)
        m_keysSteer = false;
    bool sameWay = m_inputs.digitalSteer && m_inputs.steer * m_steer >= 0;
    m_digitalHeld = sameWay ? m_digitalHeld + deltaTime : 0.f;
    // Let go, the wheels straighten quickly and the car, turning as they point, stops turning
    // with them instead of swinging on past where the player let go.
    if (KeyHelpsOn() && !m_inputs.digitalSteer && m_inputs.steer == 0)
        rate = keyCentreSpeed;
    if (m_inputs.digitalSteer) {
        float limit = std::max(steerLimit(), 1e-3f);
        target = m_inputs.steer * digitalSteerLimit() / limit;
        bool easingIn = target * m_steer >= 0 && std::fabs(target) > std::fabs(m_steer);
        if (easingIn) {
            float rampTime = keyHelps ? keyRampTime
                                      : Mathf::Lerp(digitalRampTime, digitalFastRampTime,
                                                    speed() / std::max(fastRampAt, 1.f));
            rate = std::fabs(target) / std::max(rampTime, 1e-3f);
        }
    }
    m_steer = Mathf::MoveTowards(m_steer, target, rate * deltaTime);
    m_steerAngle = m_steer * steerLimit();
    for (int i = 0; i < 4; ++i)
        if (Steers(i) && wheels[i])
            wheels[i]->steerAngle = m_steerAngle;
}

float PlayerCar::EngineTorqueNow(float speedKmh, float deltaTime) {
    m_nitroOn = Input::GetButton("Nitro") && nitro > 0 && m_throttle > 0 && m_gear > 0;
    if (m_nitroOn)
        nitro = std::max(0.f, nitro - nitroPerSecond * deltaTime);
    if (m_gear == 0 || isShifting() || isTankEmpty() || m_throttle <= 0 || m_engineRpm >= maxRPM)
        return 0;
    float torque = maxEngineTorque * TorqueCurve(m_engineRpm) * m_throttle * CorneringDriveShare();
    if (m_nitroOn)
        torque *= nitroTorqueFactor;
    // The drive fades out just below the top speed, so the car settles at it rather than bumping.
    float headroom = m_gear > 0 ? maxspeed - speedKmh : maxReverseSpeed + speedKmh;
    return torque * Mathf::Clamp01(headroom / std::max(0.1f, speedLimitFade));
}

float PlayerCar::CorneringDriveShare() const {
    // Only the keys' steering: the stick and the autopilot drive the car as it is.
    if (!m_inputs.digitalSteer || m_inputs.handbrake)
        return 1;
    float metresPerSecond = speed() / Mathf::KmhPerMetrePerSecond;
    float sideways = metresPerSecond * metresPerSecond * std::tan(std::fabs(m_steerAngle) * Mathf::Deg2Rad) /
                     std::max(wheelBase, 0.1f);
    float share = 1 - Mathf::Clamp01(sideways / std::max(0.5f * digitalGrip, 0.1f));
    // With the helps a slow car keeps its drive round the tightest turn the keys give.
    if (keyHelps)
        share = std::max(share, 1 - Mathf::Clamp01((speed() - kKeyBrakeFromKmh) / kKeyBrakeFadeKmh));
    return share;
}

void PlayerCar::ApplyWheelTorques(float speedKmh, float deltaTime) {
    float engineTorque = EngineTorqueNow(speedKmh, deltaTime);
    float direction = m_gear < 0 ? -1.f : 1.f;
    float axleTorque =
        direction * engineTorque * GearRatio(m_gear) * EffectiveFinalDrive() * drivetrainEfficiency;
    bool idle = std::fabs(speedKmh) < kStandstillKmh && m_inputs.gas == 0 && m_inputs.brake == 0;
    for (int i = 0; i < 4; ++i) {
        if (!wheels[i])
            continue;
        bool rear = !Steers(i);
        float brake = 0;
        if (m_braking > 0)
            brake = m_braking * brakeTorque * (rear ? rearBrakeShare : 1.f);
        else if (m_throttle == 0 && m_gear != 0 && Drives(i))
            brake = engineBrakeTorque;
        if (idle)
            brake = std::max(brake, holdBrakeTorque);
        if (rear && m_inputs.handbrake)
            brake = std::max(brake, handbrakeTorque);
        // A wheel under drive ignores its brake in the physics, so a braked wheel gets no drive.
        wheels[i]->motorTorque = brake > 0 ? 0.f : axleTorque * DriveShare(i);
        wheels[i]->brakeTorque = brake;
    }
}

void PlayerCar::HoldTopSpeed() {
    Vector3 forward = transform().forward();
    Vector3 velocity = m_body->velocity();
    float along = Vector3::Dot(velocity, forward);
    float top = maxspeed / Mathf::KmhPerMetrePerSecond, back = -maxReverseSpeed / Mathf::KmhPerMetrePerSecond;
    if (along > top)
        velocity -= forward * (along - top);
    else if (along < back)
        velocity -= forward * (along - back);
    else
        return;
    m_body->SetVelocity(velocity);
}

void PlayerCar::HoldStill() {
    m_gear = 0;
    m_shiftTimer = 0;
    m_throttle = m_inputs.gas;
    m_braking = 0;
    for (const auto& wheel : wheels) {
        if (!wheel)
            continue;
        wheel->motorTorque = 0;
        wheel->brakeTorque = holdBrakeTorque;
    }
}

void PlayerCar::UseFuel(float deltaTime) {
    if (!useFuel || fuel <= 0)
        return;
    fuel = std::max(0.f, fuel - fuelPerSecond * (0.1f + 0.9f * m_throttle) * deltaTime);
}

void PlayerCar::MoveWheelMeshes() {
    for (int i = 0; i < 4; ++i) {
        if (!wheels[i] || !wheelMeshes[i])
            continue;
        Vector3 position;
        Quaternion rotation;
        wheels[i]->GetWorldPose(position, rotation);
        Transform& mesh = wheelMeshes[i]->transform();
        mesh.SetPosition(position);
        mesh.SetRotation(rotation);
    }
}

} // namespace kerbside
