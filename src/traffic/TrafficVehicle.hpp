#pragma once

#include <vector>

#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/SceneObject.hpp"
#include "core/Vector3.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/WheelCollider.hpp"
#include "traffic/TrafficLight.hpp"

namespace kerbside {

class Collider;
class RoadNode;

// A traffic vehicle. In every physics step it steers its front wheels toward its target node,
// turns its velocity with the body, holds its speed at or below `topspeed`, pushes with a constant
// motor torque and brakes hard on any braking flag; far from the player it leaves play. After
// every frame it moves its target along the road graph, choosing turns at random at junctions,
// slows before bends and junctions, stops behind vehicles and the player's car its sensors touch
// and at red lights, and drives on when the way is clear or the light turns green.
//
// Speeds (`topspeed`, `cautiousSpeed`, `currentspeed`, `backuptopspeed`) are in the traffic's speed
// unit, |velocity| in metres per second × kTrafficSpeedPerMetrePerSecond; distances are compared squared.
class TrafficVehicle : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kFixedUpdate | FrameHooks::kLateUpdate;
    static constexpr float kTrafficSpeedPerMetrePerSecond = 3.6128316f;
    // Beyond this squared distance from the player (about 346.4 m) a vehicle leaves play.
    static constexpr float kRegulateDistanceSquared = 120000;

    Ref<SceneObject> TargetNode;
    // "WheelSettings"
    std::vector<Ref<WheelCollider>> frontwheel;
    std::vector<Ref<WheelCollider>> rearwheel;
    std::vector<Ref<SceneObject>> frontwheelmeshes;
    std::vector<Ref<SceneObject>> rearwheelmeshes;
    // "EngineSettings"
    float EngineTorque = 0;
    float brakeForce = 50000;
    // "SteerSettings"
    float maxsteerangle = 35;
    float targetangle = 0;
    float turnspeed = 100;
    // "AI Settings"
    float SteerBalanceFactor = 0.5f;
    float topspeed = 150;
    float smoothtargetspeed = 75;
    float cautiousAngle = 20;
    float cautiousSpeed = 15;
    float releaseBrakeTime = 0.5f;
    float closeRangeSpeed = 5.5f;
    bool AvoidObstacles = true;
    bool removeAtDeadEnd = true;
    float SpawnDistance = 1000;
    Ref<SceneObject> player;
    // "PathSettings"
    float DistanceApart = 20.5f;
    float overtakedistapart = 50;
    float overtakespeed = 200;
    bool forcereturnspeed = false;
    // "Debug"
    float currentspeed = 0;
    float Brakemul = 0;
    float backuptopspeed = 0;
    float nextnodeangle = 0;
    float angle = 0;
    float tempangle = 0;
    Ref<Rigidbody> CarRb;
    float BrakeCounter = 0;
    bool doRange = false;
    Ref<SceneObject> NextTarget;
    bool returnmotor = false;
    bool SpeedClamped = false;
    bool Stop = false;
    bool callsensor = false;
    Ref<TrafficLight> trafficlightctrl;
    Ref<SceneObject> TriggerObject;
    bool increasedistcheck = false;
    float backupdistapart = 0;
    bool AngleBraking = false;
    bool Trafficlightbraking = false;
    bool TriggerObjectBraking = false;
    bool returntriggerstay = false;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& Other) override;
    void OnTriggerStay(Collider& Other) override;
    void OnTriggerExit(Collider& Other) override;

    void AI();
    void RegulateAI();
    void ControlAI();
    void ApplySteer();
    void LerpToSteerAngle();
    void SteerBalance();
    void CarSpeed();
    void Motor();
    void WheelAlignment();
    float CalculateDistance(Vector3 currentposition, Vector3 targetposition) const;
    void CheckDist();
    void Behaviour();
    void ReturnTopseed();

    // Hidden back into the pool, saying why ("far", "dead end", "stuck", "out of sight").
    void LeavePlay(const char* why);

    // Read-outs of the private timers, for tools and tests.
    float ReturnSpeedRout() const { return returnspeedrout; }
    float OldYaw() const { return OldRot; }

  private:
    float sensorwaittime = 0;
    float returnspeedrout = 0;
    float OldRot = 0;
    float disttimer = 0;

    // Seconds stood still, not waiting for a red light.
    double m_standstillSeconds = 0;
    // Seconds stood behind the player's car, or in the queue behind it.
    double m_waitingForPlayerSeconds = 0;
    long long m_lastLateFrame = -1;
    // The vehicle this one drives on past after a deadlock, not braking for it for a while.
    Ref<SceneObject> m_letPast;
    double m_lettingPastSeconds = 0;
    // Left of a short reverse that clears the way for the vehicle let past.
    double m_backingOffSeconds = 0;
    bool m_backsOff = false;
    float m_backingOffSteer = 0;
    // Where it last backed off from something in its way, while that is the last time it did.
    Vector3 m_stuckAt;
    bool m_triedAgain = false;

    void Brakes();
    void SlowDownFor(float a);
    void DrawNextTarget(const RoadNode& target);
    void ReadTrafficLight();
    void CountRedLightTime();
    void CountStandstill();
    bool WaitsForRedLight() const;
    bool WaitsForPlayer() const;
    TrafficVehicle* VehicleBrakedFor() const;
    void ForgetWaiting();
    void BreakDeadlock();
    void BreakRing();
    void BackOffFromObstacle();
    bool StandsStuck() const;
    float WayBlockedAngle() const;
    void DriveOnPast(TrafficVehicle& other);
    void BackOffFor(TrafficVehicle& other);
    void StopBrakingFor(TrafficVehicle& other);
    bool IsBackingOff() const { return m_backingOffSeconds > 0; }
    void KeepLettingPast();
    bool IsLetPast(const Collider& other) const;
    static bool IsVehicleOrPlayer(const Collider& other);
    static RoadNode* NodeOf(const Ref<SceneObject>& node);
};

} // namespace kerbside
