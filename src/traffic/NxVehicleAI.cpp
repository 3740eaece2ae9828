/*
 * Drives one traffic vehicle from road node to road node. The physics step steers towards
 * TargetNode, caps the speed, sets the wheel torques and takes the vehicle out of play when it is
 * far from the player. After each frame the vehicle moves on to its next node, picks a top speed
 * and reacts to lights and obstacles. The halves meet in shared fields: LateUpdate and the trigger
 * callbacks set Stop, TriggerObjectBraking and topspeed, and Brakes turns the braking flags into
 * drag and Brakemul.
 */
#include "traffic/NxVehicleAI.hpp"

#include <cmath>
#include <string>

#include "core/Engine.hpp"
#include "core/EventLog.hpp"
#include "core/Mathf.hpp"
#include "core/Quaternion.hpp"
#include "core/Random.hpp"
#include "core/Time.hpp"
#include "physics/Collider.hpp"
#include "physics/SphereCollider.hpp"
#include "traffic/NxNodeManager.hpp"
#include "traffic/TrafficStats.hpp"

namespace kerbside {
namespace {

// Drag put on the body while any braking flag is set; Brakes returns it to 0 afterwards.
constexpr float kBrakingDrag = 500;
// Within this squared distance (50 m) of its target a vehicle draws the node that follows it.
constexpr float kRouteDrawDistanceSquared = 2500;
// Within this squared distance (5 m) of a dead end a vehicle leaves play.
constexpr float kDeadEndDistanceSquared = 25;
// A braking object more than 20 m away is let go.
constexpr float kBrakingObjectDistanceSquared = 400;
// Time that ReturnTopseed must gather before the saved top speed comes back.
constexpr float kReturnTopSpeedSeconds = 1.5f;
// Below this speed the wheel meshes keep their last pose.
constexpr float kWheelMeshSpeed = 0.09f;

} // namespace

void NxVehicleAI::Awake() {
    // Saved before braking or a bend lowers topspeed, since ReturnTopseed restores this value.
    backuptopspeed = topspeed;
}

void NxVehicleAI::Start() {
    CarRb = GetComponent<Rigidbody>();
    backupdistapart = DistanceApart;
    SceneObject* found = gameObject().engine().FindWithTag("Player");
    player = found;
}

void NxVehicleAI::FixedUpdate() {
    AI();
    RegulateAI();
    // Brakes comes after AI, so the Brakemul it sets reaches the wheels in the next physics step.
    Brakes();
}

void NxVehicleAI::LateUpdate() {
    CheckDist();
    Behaviour();
    CountRedLightTime();
}

// ---------------------------------------------------------------- the physics step

void NxVehicleAI::ControlAI() {
    AI();
    RegulateAI();
}

void NxVehicleAI::AI() {
    ApplySteer();
    SteerBalance();
    CarSpeed();
    Motor();
    WheelAlignment();
    for (const auto* wheels : {&frontwheel, &rearwheel})
        for (const Ref<WheelCollider>& wheel : *wheels)
            if (wheel)
                wheel->brakeTorque = Brakefroce * Brakemul;
}

void NxVehicleAI::ApplySteer() {
    // The wheels turn towards the angle worked out in the previous step; the new angle below is
    // used from the next one. Without a target the last angle is kept.
    LerpToSteerAngle();
    if (!TargetNode)
        return;
    // In the vehicle's own space x is the sideways offset. A target 3 to the right and 4 ahead has
    // length 5, which gives 3/5 of maxsteerangle.
    const Vector3 p = transform().InverseTransformPoint(TargetNode->transform().position());
    const float length = p.magnitude();
    // Standing exactly on the target gives no direction: keep the wheels straight.
    targetangle = length > 0 ? maxsteerangle * p.x / length : 0.f;
}

void NxVehicleAI::LerpToSteerAngle() {
    const float t = Time::deltaTime() * turnspeed;
    for (const Ref<WheelCollider>& wheel : frontwheel)
        if (wheel)
            wheel->steerAngle = Mathf::Lerp(wheel->steerAngle, targetangle, t);
}

void NxVehicleAI::SteerBalance() {
    for (const auto* wheels : {&frontwheel, &rearwheel}) {
        for (const Ref<WheelCollider>& wheel : *wheels) {
            WheelHit hit;
            if (wheel)
                wheel->GetGroundHit(hit);
            // A zero normal means no ground contact. One such wheel ends the balancing for this
            // step and leaves OldRot at its earlier value.
            if (hit.normal == Vector3::zero())
                return;
        }
    }
    const float yaw = transform().eulerAngles().y;
    // Turns the velocity by a share of the yaw gained since the last step, so the car slides less.
    // Jumps of 10 degrees or more are left out, which also covers the wrap from 359 to 1, a
    // difference of 358.
    if (CarRb && std::fabs(OldRot - yaw) < 10) {
        const Quaternion turn = Quaternion::AngleAxis((yaw - OldRot) * SteerBalanceFactor, Vector3::up());
        CarRb->SetVelocity(turn * CarRb->velocity());
    }
    OldRot = yaw;
}

void NxVehicleAI::CarSpeed() {
    if (!CarRb)
        return;
    const Vector3 velocity = CarRb->velocity();
    currentspeed = velocity.magnitude() * kSpeedUnit;
    // currentspeed and topspeed are in scaled units, so the cap is divided by kSpeedUnit before it
    // becomes a velocity. The direction is kept.
    if (currentspeed > topspeed)
        CarRb->SetVelocity(velocity.normalized() * (topspeed / kSpeedUnit));
}

void NxVehicleAI::Motor() {
    const float torque = returnmotor ? 0.f : EngineTorque;
    for (const auto* wheels : {&frontwheel, &rearwheel})
        for (const Ref<WheelCollider>& wheel : *wheels)
            if (wheel)
                wheel->motorTorque = torque;
}

void NxVehicleAI::WheelAlignment() {
    if (currentspeed < kWheelMeshSpeed)
        return;
    auto align = [](const std::vector<Ref<WheelCollider>>& wheels,
                    const std::vector<Ref<SceneObject>>& meshes) {
        // An axle without meshes counts as done, but a missing mesh for one of its wheels stops
        // the alignment, and the rear axle is then skipped too.
        if (meshes.empty())
            return true;
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            if (i >= meshes.size() || !meshes[i])
                return false;
            if (!wheels[i])
                continue;
            Vector3 position;
            Quaternion rotation;
            wheels[i]->GetWorldPose(position, rotation);
            meshes[i]->transform().SetPosition(position);
            meshes[i]->transform().SetRotation(rotation);
        }
        return true;
    };
    if (!align(frontwheel, frontwheelmeshes))
        return;
    align(rearwheel, rearwheelmeshes);
}

void NxVehicleAI::RegulateAI() {
    if (player &&
        CalculateDistance(player->transform().position(), transform().position()) > kRegulateDistanceSquared)
        LeavePlay("far");
}

void NxVehicleAI::Brakes() {
    if (Trafficlightbraking || TriggerObjectBraking || AngleBraking || Stop) {
        if (CarRb)
            CarRb->drag = kBrakingDrag;
        Brakemul = 1;
        return;
    }
    // Nothing brakes any more but the top speed is still 0 from a stop; the flag makes Behaviour
    // bring it back.
    if (topspeed == 0)
        forcereturnspeed = true;
    returnmotor = false;
    if (CarRb)
        CarRb->drag = 0;
    Brakemul = 0;
}

float NxVehicleAI::CalculateDistance(Vector3 currentposition, Vector3 targetposition) const {
    return (currentposition - targetposition).sqrMagnitude();
}

// ---------------------------------------------------------------- the decisions after each frame

NxNodeManager* NxVehicleAI::NodeOf(const Ref<SceneObject>& node) {
    return node ? node->GetComponent<NxNodeManager>() : nullptr;
}

void NxVehicleAI::CheckDist() {
    if (!TargetNode)
        return;
    const Vector3 position = transform().position();
    // On arrival a junction node hands over to NextTarget, drawn during the approach, and a plain
    // node to its NextNode. A dead end has neither, so it stays the target.
    if (CalculateDistance(position, TargetNode->transform().position()) < DistanceApart * DistanceApart) {
        if (NxNodeManager* reached = NodeOf(TargetNode)) {
            if (!reached->ConnectedNode.empty())
                TargetNode = NextTarget;
            else if (reached->NextNode)
                TargetNode = reached->NextNode;
        }
    }
    if (!TargetNode)
        return;
    // This measures to the target just chosen, not the node reached. The draw is repeated each
    // frame within range, so the last one before arrival decides the route.
    if (CalculateDistance(position, TargetNode->transform().position()) >= kRouteDrawDistanceSquared)
        return;
    if (NxNodeManager* target = NodeOf(TargetNode))
        DrawNextTarget(*target);
}

// Each continuation is equally likely; with no next node the last turn also takes its share.
void NxVehicleAI::DrawNextTarget(const NxNodeManager& target) {
    doRange = true;
    const int n = static_cast<int>(target.ConnectedNode.size());
    // With two turns r is 0, 1 or 2: 0 and 1 pick a turn and 2 picks NextNode, or the second turn
    // when there is no NextNode. At a dead end n is 0 and NextTarget stays as it was.
    const int r = Random::Range(0, n + 1);
    if (r == n) {
        if (target.NextNode)
            NextTarget = target.NextNode;
        else if (n >= 1)
            NextTarget = target.ConnectedNode[n - 1];
    } else {
        NextTarget = target.ConnectedNode[r];
    }
    doRange = false;
}

void NxVehicleAI::SlowDownFor(float a) {
    if (a > CautiosAngle && currentspeed > CautiosSpeed && !increasedistcheck) {
        topspeed = CautiosSpeed;
        SpeedClamped = true;
    } else if (SpeedClamped) {
        // One call rarely completes the wait. The flag is cleared all the same, and the later
        // calls in Behaviour gather the rest of the time.
        ReturnTopseed();
        SpeedClamped = false;
    }
}

void NxVehicleAI::ReturnTopseed() {
    if (topspeed == backuptopspeed)
        return;
    // Every call adds the whole frame time, so several calls in one frame shorten the wait. At
    // 0.02 s a frame, one call per frame takes about 75 frames.
    returnspeedrout += Time::deltaTime();
    if (returnspeedrout >= kReturnTopSpeedSeconds) {
        returnspeedrout = 0;
        topspeed = backuptopspeed;
    }
}

void NxVehicleAI::Behaviour() {
    const Vector3 position = transform().position();
    if (NxNodeManager* target = NodeOf(TargetNode)) {
        const Vector3 d = TargetNode->transform().position() - position;
        // The direction to the node after the target is tested as well, so a bend beyond the
        // target can slow the vehicle early.
        if (target->NextNode && NextTarget) {
            nextnodeangle =
                Vector3::Angle(transform().forward(), NextTarget->transform().position() - position);
            SlowDownFor(nextnodeangle);
            angle = tempangle;
        }
        angle = Vector3::Angle(transform().forward(), d);
        SlowDownFor(angle);
        // A target with turns slows the vehicle to CautiosSpeed even when it lies straight ahead.
        if (!target->ConnectedNode.empty() && currentspeed > CautiosSpeed && !increasedistcheck) {
            topspeed = CautiosSpeed;
            SpeedClamped = true;
        } else {
            if (SpeedClamped) {
                ReturnTopseed();
                SpeedClamped = false;
            }
            if (currentspeed != backuptopspeed)
                ReturnTopseed();
        }
        if (SmartDelect && d.sqrMagnitude() < kDeadEndDistanceSquared && target->IsDeadEnd())
            LeavePlay("dead end");
    }

    // An object tagged AIVehicle is not kept as an obstacle. Clearing returntriggerstay lets
    // OnTriggerStay take up another contact.
    if (TriggerObject && TriggerObject->CompareTag("AIVehicle")) {
        TriggerObject.reset();
        returntriggerstay = false;
    }
    if (!TriggerObject) {
        if (forcereturnspeed) {
            TriggerObjectBraking = false;
            ReturnTopseed();
            if (topspeed == backuptopspeed)
                forcereturnspeed = false;
        }
        TriggerObjectBraking = false;
    } else {
        SceneObject& root = TriggerObject->transform().root()->gameObject();
        // The root decides, so touching any part of a vehicle or the player counts. The top speed
        // drops to 0, and forcereturnspeed restores it once the object is gone.
        if (root.name == "AI" || root.CompareTag("Player")) {
            TriggerObjectBraking = true;
            forcereturnspeed = true;
            topspeed = 0;
            BrakeCounter = 0;
        }
        // Only the reference is dropped here; TriggerObjectBraking is cleared on the next frame,
        // when TriggerObject is empty.
        if (CalculateDistance(TriggerObject->transform().position(), position) >
            kBrakingObjectDistanceSquared)
            TriggerObject.reset();
    }

    // Copied before the light is read, so this flag follows Stop one frame late. Brakes tests
    // both, which holds the brake for one more frame after green.
    Trafficlightbraking = Stop;
    if (Stop) {
        BrakeCounter = 0;
        topspeed = 0;
    }
    ReadTrafficLight();
}

void NxVehicleAI::ReadTrafficLight() {
    if (!trafficlightctrl)
        return;
    const bool wasStopped = Stop;
    if (trafficlightctrl->red) {
        Stop = true;
        // Counted and reported only on the change to stopped, not on each frame spent waiting.
        if (!wasStopped) {
            ++TrafficStats::Current().stopsAtRed;
            EventLog::Emit("traffic_red_stop",
                           {{"vehicle", gameObject().name}, {"light", trafficlightctrl->gameObject().name}});
        }
    } else if (trafficlightctrl->green) {
        callsensor = false;
        ReturnTopseed();
        Stop = false;
        if (wasStopped) {
            ++TrafficStats::Current().goesAtGreen;
            EventLog::Emit("traffic_green_go",
                           {{"vehicle", gameObject().name}, {"light", trafficlightctrl->gameObject().name}});
        }
    }
}

void NxVehicleAI::CountRedLightTime() {
    if (Stop && gameObject().activeInHierarchy())
        TrafficStats::Current().stoppedAtRedSeconds += Time::deltaTime();
}

void NxVehicleAI::LeavePlay(const char* why) {
    // Keeps a vehicle that is already hidden from being counted and reported twice.
    if (!gameObject().activeSelf())
        return;
    gameObject().SetActive(false);
    TrafficStats& stats = TrafficStats::Current();
    // Compares the text, not the pointer; any reason other than "far" is counted as a dead end.
    ++(std::string(why) == "far" ? stats.hiddenFar : stats.hiddenDeadEnd);
    EventLog::Emit("traffic_hidden", {{"vehicle", gameObject().name}, {"why", std::string(why)}});
}

// ---------------------------------------------------------------- trigger contacts

bool NxVehicleAI::IsVehicleOrPlayer(const Collider& other) {
    SceneObject& root = other.gameObject().transform().root()->gameObject();
    return root.name == "AI" || root.CompareTag("Player");
}

void NxVehicleAI::OnTriggerEnter(Collider& Other) {
    SceneObject& other = Other.gameObject();
    if (other.CompareTag("TrafficLight")) {
        // A later find wins: the parent's light over the root's, the root's over the zone's own.
        if (auto* own = other.GetComponent<NxTrafficLghtCtrl>())
            trafficlightctrl = own;
        if (auto* atRoot = other.transform().root()->gameObject().GetComponent<NxTrafficLghtCtrl>())
            trafficlightctrl = atRoot;
        if (Transform* parent = other.transform().parent())
            if (auto* atParent = parent->gameObject().GetComponent<NxTrafficLghtCtrl>())
                trafficlightctrl = atParent;
    }
    if (IsVehicleOrPlayer(Other)) {
        TriggerObjectBraking = true;
        TriggerObject = &other;
    }
    callsensor = true;
}

void NxVehicleAI::OnTriggerStay(Collider& Other) {
    // Once one contact has been accepted the others are ignored until an exit, or until Behaviour
    // drops an AIVehicle object.
    if (returntriggerstay)
        return;
    // Objects carrying a sphere collider are passed over here, though OnTriggerEnter still accepts
    // them.
    if (!Other.gameObject().GetComponent<SphereCollider>() && IsVehicleOrPlayer(Other)) {
        TriggerObjectBraking = true;
        TriggerObject = &Other.gameObject();
        returntriggerstay = true;
    }
    callsensor = true;
}

// Whatever contact ended, the vehicle forgets its braking object, its light and the light's stop.
void NxVehicleAI::OnTriggerExit(Collider&) {
    returntriggerstay = false;
    TriggerObject.reset();
    // The light must be told who passed before the reference to it is dropped below.
    if (trafficlightctrl)
        trafficlightctrl->LastVeh = &gameObject();
    trafficlightctrl.reset();
    Stop = false;
    callsensor = false;
    ReturnTopseed();
}

} // namespace kerbside
