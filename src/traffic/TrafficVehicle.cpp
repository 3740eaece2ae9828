#include "traffic/TrafficVehicle.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/Engine.hpp"
#include "core/Mathf.hpp"
#include "core/Quaternion.hpp"
#include "core/Random.hpp"
#include "core/Time.hpp"
#include "physics/Collider.hpp"
#include "physics/SphereCollider.hpp"
#include "traffic/RoadNode.hpp"
#include "traffic/TrafficEvents.hpp"
#include "traffic/TrafficStats.hpp"

namespace kerbside {
namespace {

constexpr float kBrakingDrag = 500;
// Within this squared distance (50 m) of its target a vehicle draws the node that follows it.
constexpr float kRouteDrawDistanceSquared = 2500;
// Within this squared distance (5 m) of a dead end a vehicle leaves play.
constexpr float kDeadEndDistanceSquared = 25;
// A braking object more than 20 m away is let go.
constexpr float kBrakingObjectDistanceSquared = 400;
constexpr float kReturnTopSpeedSeconds = 1.5f;
// Below this speed the wheel meshes keep their last pose.
constexpr float kWheelMeshSpeed = 0.09f;
// Below this measured speed a vehicle stands still.
constexpr float kStandstillSpeed = 1;
// How far a queue, or a ring of vehicles braking for each other, is followed.
constexpr int kLongestQueue = 12;
// A ring of vehicles braking for each other that has stood this long is a deadlock.
constexpr double kDeadlockSeconds = 3;
// A vehicle standing this long with nothing to brake for is stuck against what is in its way.
constexpr double kStuckSeconds = 4;
// A vehicle standing this long pressed against something that is no vehicle (a post, a tree, a
// parked car, a corner) backs off and tries again; stuck again near the same place, it leaves play.
constexpr double kObstacleSeconds = 3;
constexpr double kStuckAgainSeconds = 2;
constexpr float kTriedAgainDistanceSquared = 15 * 15;
// The longest a vehicle let go from a deadlock ignores the vehicle it drives past.
constexpr double kLettingPastSeconds = 8;
// The vehicle in the way of the one let go reverses this long, at most this fast, with this
// share of its motor.
constexpr double kBackingOffSeconds = 2.5;
constexpr float kBackingOffSpeed = 8;
constexpr float kBackingOffTorqueShare = 1;

} // namespace

void TrafficVehicle::Awake() {
    backuptopspeed = topspeed;
}

void TrafficVehicle::Start() {
    CarRb = GetComponent<Rigidbody>();
    backupdistapart = DistanceApart;
    SceneObject* found = gameObject().engine().FindWithTag("Player");
    player = found;
}

void TrafficVehicle::FixedUpdate() {
    AI();
    RegulateAI();
    Brakes();
    if (IsBackingOff())
        m_backingOffSeconds -= Time::deltaTime();
}

void TrafficVehicle::LateUpdate() {
    // A vehicle that was out of play since the last frame comes back with nothing to wait for.
    const long long frame = Time::frameCount();
    if (m_lastLateFrame != frame - 1)
        ForgetWaiting();
    m_lastLateFrame = frame;
    CheckDist();
    KeepLettingPast();
    Behaviour();
    CountRedLightTime();
    CountStandstill();
    BreakDeadlock();
    BackOffFromObstacle();
}

// ---------------------------------------------------------------- the physics step

void TrafficVehicle::ControlAI() {
    AI();
    RegulateAI();
}

void TrafficVehicle::AI() {
    ApplySteer();
    SteerBalance();
    CarSpeed();
    Motor();
    WheelAlignment();
    for (const auto* wheels : {&frontwheel, &rearwheel})
        for (const Ref<WheelCollider>& wheel : *wheels)
            if (wheel)
                wheel->brakeTorque = brakeForce * Brakemul;
}

void TrafficVehicle::ApplySteer() {
    LerpToSteerAngle();
    if (!TargetNode)
        return;
    const Vector3 p = transform().InverseTransformPoint(TargetNode->transform().position());
    const float length = p.magnitude();
    // Standing exactly on the target gives no direction: keep the wheels straight.
    targetangle = length > 0 ? maxsteerangle * p.x / length : 0.f;
    if (IsBackingOff())
        targetangle = m_backingOffSteer;
}

void TrafficVehicle::LerpToSteerAngle() {
    const float t = Time::deltaTime() * turnspeed;
    for (const Ref<WheelCollider>& wheel : frontwheel)
        if (wheel)
            wheel->steerAngle = Mathf::Lerp(wheel->steerAngle, targetangle, t);
}

void TrafficVehicle::SteerBalance() {
    for (const auto* wheels : {&frontwheel, &rearwheel}) {
        for (const Ref<WheelCollider>& wheel : *wheels) {
            WheelHit hit;
            if (wheel)
                wheel->GetGroundHit(hit);
            if (hit.normal == Vector3::zero())
                return;
        }
    }
    const float yaw = transform().eulerAngles().y;
    if (CarRb && std::fabs(OldRot - yaw) < 10) {
        const Quaternion turn = Quaternion::AngleAxis((yaw - OldRot) * SteerBalanceFactor, Vector3::up());
        CarRb->SetVelocity(turn * CarRb->velocity());
    }
    OldRot = yaw;
}

void TrafficVehicle::CarSpeed() {
    if (!CarRb)
        return;
    const Vector3 velocity = CarRb->velocity();
    currentspeed = velocity.magnitude() * kTrafficSpeedPerMetrePerSecond;
    const float limit = IsBackingOff() ? std::min(topspeed, kBackingOffSpeed) : topspeed;
    if (currentspeed > limit)
        CarRb->SetVelocity(velocity.normalized() * (limit / kTrafficSpeedPerMetrePerSecond));
}

void TrafficVehicle::Motor() {
    float torque = returnmotor ? 0.f : EngineTorque;
    if (IsBackingOff())
        torque = -EngineTorque * kBackingOffTorqueShare;
    for (const auto* wheels : {&frontwheel, &rearwheel})
        for (const Ref<WheelCollider>& wheel : *wheels)
            if (wheel)
                wheel->motorTorque = torque;
}

void TrafficVehicle::WheelAlignment() {
    if (currentspeed < kWheelMeshSpeed)
        return;
    auto align = [](const std::vector<Ref<WheelCollider>>& wheels,
                    const std::vector<Ref<SceneObject>>& meshes) {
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

void TrafficVehicle::RegulateAI() {
    if (player &&
        CalculateDistance(player->transform().position(), transform().position()) > kRegulateDistanceSquared)
        LeavePlay("far");
}

void TrafficVehicle::Brakes() {
    if (!IsBackingOff() && (Trafficlightbraking || TriggerObjectBraking || AngleBraking || Stop)) {
        if (CarRb)
            CarRb->drag = kBrakingDrag;
        Brakemul = 1;
        return;
    }
    if (topspeed == 0)
        forcereturnspeed = true;
    returnmotor = false;
    if (CarRb)
        CarRb->drag = 0;
    Brakemul = 0;
}

float TrafficVehicle::CalculateDistance(Vector3 currentposition, Vector3 targetposition) const {
    return (currentposition - targetposition).sqrMagnitude();
}

// ---------------------------------------------------------------- the decisions after each frame

RoadNode* TrafficVehicle::NodeOf(const Ref<SceneObject>& node) {
    return node ? node->GetComponent<RoadNode>() : nullptr;
}

void TrafficVehicle::CheckDist() {
    if (!TargetNode)
        return;
    const Vector3 position = transform().position();
    if (CalculateDistance(position, TargetNode->transform().position()) < DistanceApart * DistanceApart) {
        if (RoadNode* reached = NodeOf(TargetNode)) {
            if (!reached->ConnectedNode.empty())
                TargetNode = NextTarget;
            else if (reached->NextNode)
                TargetNode = reached->NextNode;
        }
    }
    if (!TargetNode)
        return;
    if (CalculateDistance(position, TargetNode->transform().position()) >= kRouteDrawDistanceSquared)
        return;
    if (RoadNode* target = NodeOf(TargetNode))
        DrawNextTarget(*target);
}

// Each continuation is equally likely; with no next node the last turn also takes its share.
void TrafficVehicle::DrawNextTarget(const RoadNode& target) {
    doRange = true;
    const int n = static_cast<int>(target.ConnectedNode.size());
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

void TrafficVehicle::SlowDownFor(float a) {
    if (a > cautiousAngle && currentspeed > cautiousSpeed && !increasedistcheck) {
        topspeed = cautiousSpeed;
        SpeedClamped = true;
    } else if (SpeedClamped) {
        ReturnTopseed();
        SpeedClamped = false;
    }
}

void TrafficVehicle::ReturnTopseed() {
    if (topspeed == backuptopspeed)
        return;
    returnspeedrout += Time::deltaTime();
    if (returnspeedrout >= kReturnTopSpeedSeconds) {
        returnspeedrout = 0;
        topspeed = backuptopspeed;
    }
}

void TrafficVehicle::Behaviour() {
    const Vector3 position = transform().position();
    if (RoadNode* target = NodeOf(TargetNode)) {
        const Vector3 d = TargetNode->transform().position() - position;
        if (target->NextNode && NextTarget) {
            nextnodeangle =
                Vector3::Angle(transform().forward(), NextTarget->transform().position() - position);
            SlowDownFor(nextnodeangle);
            angle = tempangle;
        }
        angle = Vector3::Angle(transform().forward(), d);
        SlowDownFor(angle);
        if (!target->ConnectedNode.empty() && currentspeed > cautiousSpeed && !increasedistcheck) {
            topspeed = cautiousSpeed;
            SpeedClamped = true;
        } else {
            if (SpeedClamped) {
                ReturnTopseed();
                SpeedClamped = false;
            }
            if (currentspeed != backuptopspeed)
                ReturnTopseed();
        }
        if (removeAtDeadEnd && d.sqrMagnitude() < kDeadEndDistanceSquared && target->IsDeadEnd())
            LeavePlay("dead end");
    }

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
        if (root.name == "AI" || root.CompareTag("Player")) {
            TriggerObjectBraking = true;
            forcereturnspeed = true;
            topspeed = 0;
            BrakeCounter = 0;
        }
        if (CalculateDistance(TriggerObject->transform().position(), position) >
            kBrakingObjectDistanceSquared)
            TriggerObject.reset();
    }

    Trafficlightbraking = Stop;
    if (Stop) {
        BrakeCounter = 0;
        topspeed = 0;
    }
    ReadTrafficLight();
}

void TrafficVehicle::ReadTrafficLight() {
    if (!trafficlightctrl)
        return;
    const bool wasStopped = Stop;
    if (trafficlightctrl->red) {
        Stop = true;
        if (!wasStopped) {
            ++TrafficStats::Current().stopsAtRed;
            TrafficEvents::kRedStop.Emit(gameObject().name, trafficlightctrl->gameObject().name);
        }
    } else if (trafficlightctrl->green) {
        callsensor = false;
        ReturnTopseed();
        Stop = false;
        if (wasStopped) {
            ++TrafficStats::Current().goesAtGreen;
            TrafficEvents::kGreenGo.Emit(gameObject().name, trafficlightctrl->gameObject().name);
        }
    }
}

void TrafficVehicle::CountRedLightTime() {
    if (Stop && gameObject().activeInHierarchy())
        TrafficStats::Current().stoppedAtRedSeconds += Time::deltaTime();
}

// The traffic vehicle this one brakes for, if it brakes for one.
TrafficVehicle* TrafficVehicle::VehicleBrakedFor() const {
    if (!TriggerObjectBraking || !TriggerObject)
        return nullptr;
    return TriggerObject->GetComponentInParent<TrafficVehicle>();
}

// Stopped by a red light, or queued behind vehicles of which the first is.
bool TrafficVehicle::WaitsForRedLight() const {
    const TrafficVehicle* vehicle = this;
    for (int i = 0; vehicle && i < kLongestQueue; ++i) {
        if (vehicle->Stop)
            return true;
        vehicle = vehicle->VehicleBrakedFor();
    }
    return false;
}

// Behind the player's car, or queued behind vehicles of which the first is: the player, who may
// stand still as long as they like (taking a passenger on), holds it up.
bool TrafficVehicle::WaitsForPlayer() const {
    const TrafficVehicle* vehicle = this;
    for (int i = 0; vehicle && i < kLongestQueue; ++i) {
        if (vehicle->TriggerObjectBraking && vehicle->TriggerObject &&
            vehicle->TriggerObject->transform().root()->gameObject().CompareTag("Player"))
            return true;
        vehicle = vehicle->VehicleBrakedFor();
    }
    return false;
}

void TrafficVehicle::CountStandstill() {
    if (currentspeed >= kStandstillSpeed || WaitsForRedLight()) {
        m_standstillSeconds = 0;
        m_waitingForPlayerSeconds = 0;
        return;
    }
    if (WaitsForPlayer()) {
        m_standstillSeconds = 0;
        m_waitingForPlayerSeconds += Time::deltaTime();
        TrafficStats::Current().RecordWaitForPlayer(m_waitingForPlayerSeconds);
        return;
    }
    m_waitingForPlayerSeconds = 0;
    m_standstillSeconds += Time::deltaTime();
    TrafficStats::Current().RecordStandstill(m_standstillSeconds);
}

void TrafficVehicle::ForgetWaiting() {
    m_standstillSeconds = 0;
    m_waitingForPlayerSeconds = 0;
    m_triedAgain = false;
    m_letPast.reset();
    m_backsOff = false;
    m_backingOffSeconds = 0;
}

// Two vehicles that brake for each other (or a ring of them) would wait for ever: each has set its
// top speed to 0 until the other has gone. So would one that waits for a vehicle pressed against
// its front, which stands still although nothing stops it. Once they have stood still for a while,
// one of them is let go past the one in its way, and that one backs off a little to clear the way.
// A ring with a vehicle stopped by a red light is a queue at the light and is left be.
void TrafficVehicle::BreakDeadlock() {
    if (m_standstillSeconds < kDeadlockSeconds)
        return;
    TrafficVehicle* inTheWay = VehicleBrakedFor();
    if (!inTheWay)
        return;
    if (m_standstillSeconds >= kStuckSeconds && inTheWay->StandsStuck()) {
        inTheWay->DriveOnPast(*this);
        BackOffFor(*inTheWay);
        return;
    }
    BreakRing();
}

// Nothing it waits for holds it (no light, no vehicle or player's car it brakes for), yet it stands: its nose
// is against something that will not move. It reverses with its wheels turned so that its nose swings towards
// where it heads, and tries again; if that does not free it, it leaves play, to be spawned again out of sight
// like any other.
void TrafficVehicle::BackOffFromObstacle() {
    // Behind a vehicle or the player's car it is in a queue, which the deadlock rules look after.
    if (m_standstillSeconds < kStuckAgainSeconds || TriggerObjectBraking || IsBackingOff())
        return;
    const Vector3 position = transform().position();
    const bool again = m_triedAgain && CalculateDistance(position, m_stuckAt) < kTriedAgainDistanceSquared;
    if (!again && m_standstillSeconds < kObstacleSeconds)
        return;
    if (again) {
        m_triedAgain = false;
        LeavePlay("stuck");
        return;
    }
    m_triedAgain = true;
    m_stuckAt = position;
    TriggerObject.reset();
    TriggerObjectBraking = false;
    returntriggerstay = false;
    forcereturnspeed = false;
    topspeed = backuptopspeed;
    m_standstillSeconds = 0;
    m_backsOff = true;
    m_backingOffSeconds = kBackingOffSeconds;
    const float side =
        TargetNode ? transform().InverseTransformPoint(TargetNode->transform().position()).x : 0.f;
    m_backingOffSteer = side > 0 ? -maxsteerangle : maxsteerangle;
    ++TrafficStats::Current().obstaclesBackedOff;
}

// The one of the ring whose way is the clearest goes.
void TrafficVehicle::BreakRing() {
    std::vector<TrafficVehicle*> ring{this};
    for (TrafficVehicle* next = VehicleBrakedFor(); next != this; next = next->VehicleBrakedFor()) {
        if (!next || next->currentspeed >= kStandstillSpeed || static_cast<int>(ring.size()) >= kLongestQueue)
            return;
        // A ring further on that does not come back here is broken by its own vehicles.
        if (std::find(ring.begin(), ring.end(), next) != ring.end())
            return;
        ring.push_back(next);
    }
    TrafficVehicle* goes = ring.front();
    for (TrafficVehicle* vehicle : ring)
        if (vehicle->WayBlockedAngle() > goes->WayBlockedAngle())
            goes = vehicle;
    TrafficVehicle& inTheWay = *goes->VehicleBrakedFor();
    goes->DriveOnPast(inTheWay);
    inTheWay.BackOffFor(*goes);
}

// Standing still for a while with nothing to brake for and no red light: pressed against something.
bool TrafficVehicle::StandsStuck() const {
    return currentspeed < kStandstillSpeed && !TriggerObjectBraking && !Stop && !IsBackingOff() &&
           m_standstillSeconds >= kStuckSeconds;
}

// How far off this vehicle's heading the vehicle it brakes for stands, in degrees: the further
// off, the clearer its way past.
float TrafficVehicle::WayBlockedAngle() const {
    const TrafficVehicle* other = VehicleBrakedFor();
    if (!other)
        return 0;
    return Vector3::Angle(transform().forward(), other->transform().position() - transform().position());
}

void TrafficVehicle::StopBrakingFor(TrafficVehicle& other) {
    m_letPast = &other.gameObject();
    m_lettingPastSeconds = 0;
    TriggerObject.reset();
    TriggerObjectBraking = false;
    returntriggerstay = false;
    forcereturnspeed = false;
    topspeed = backuptopspeed;
    m_standstillSeconds = 0;
}

// The vehicle let go from a deadlock drives on and ignores the one in its way until it is past.
void TrafficVehicle::DriveOnPast(TrafficVehicle& other) {
    TrafficEvents::kDeadlock.Emit(gameObject().name, other.gameObject().name, m_standstillSeconds);
    StopBrakingFor(other);
    m_backsOff = false;
    m_backingOffSeconds = 0;
    ++TrafficStats::Current().deadlocksBroken;
}

// The vehicle in its way reverses a little, and then brakes for the other one again as usual. It
// steers toward the other's side, which in reverse swings its front away from the other's way.
void TrafficVehicle::BackOffFor(TrafficVehicle& other) {
    StopBrakingFor(other);
    m_backsOff = true;
    m_backingOffSeconds = kBackingOffSeconds;
    const float side = transform().InverseTransformPoint(other.transform().position()).x;
    m_backingOffSteer = side < 0 ? -maxsteerangle : maxsteerangle;
}

// Until it is past (or a while has gone by, or the other has left play), contacts with the vehicle
// let past do not stop this one.
void TrafficVehicle::KeepLettingPast() {
    if (!m_letPast)
        return;
    m_lettingPastSeconds += Time::deltaTime();
    // The one that backed off brakes for the other again as soon as it has done so.
    const bool backedOff = m_backsOff && !IsBackingOff();
    if (backedOff || !m_letPast->activeInHierarchy() || m_lettingPastSeconds > kLettingPastSeconds ||
        CalculateDistance(m_letPast->transform().position(), transform().position()) >
            kBrakingObjectDistanceSquared) {
        m_letPast.reset();
        m_backsOff = false;
        m_backingOffSeconds = 0;
    }
}

bool TrafficVehicle::IsLetPast(const Collider& other) const {
    if (!m_letPast)
        return false;
    const TrafficVehicle* vehicle = other.gameObject().GetComponentInParent<TrafficVehicle>();
    return vehicle && &vehicle->gameObject() == m_letPast.get();
}

void TrafficVehicle::LeavePlay(const char* why) {
    if (!gameObject().activeSelf())
        return;
    gameObject().SetActive(false);
    TrafficStats& stats = TrafficStats::Current();
    const std::string reason(why);
    ++(reason == "far"            ? stats.hiddenFar
       : reason == "stuck"        ? stats.hiddenStuck
       : reason == "out of sight" ? stats.hiddenOutOfSight
                                  : stats.hiddenDeadEnd);
    TrafficEvents::kHidden.Emit(gameObject().name, std::string(why));
}

// ---------------------------------------------------------------- trigger contacts

bool TrafficVehicle::IsVehicleOrPlayer(const Collider& other) {
    SceneObject& root = other.gameObject().transform().root()->gameObject();
    return root.name == "AI" || root.CompareTag("Player");
}

void TrafficVehicle::OnTriggerEnter(Collider& Other) {
    SceneObject& other = Other.gameObject();
    if (other.CompareTag("TrafficLight")) {
        // A later find wins: the parent's light over the root's, the root's over the zone's own.
        if (auto* own = other.GetComponent<TrafficLight>())
            trafficlightctrl = own;
        if (auto* atRoot = other.transform().root()->gameObject().GetComponent<TrafficLight>())
            trafficlightctrl = atRoot;
        if (Transform* parent = other.transform().parent())
            if (auto* atParent = parent->gameObject().GetComponent<TrafficLight>())
                trafficlightctrl = atParent;
    }
    if (IsVehicleOrPlayer(Other) && !IsLetPast(Other)) {
        TriggerObjectBraking = true;
        TriggerObject = &other;
    }
    callsensor = true;
}

void TrafficVehicle::OnTriggerStay(Collider& Other) {
    if (returntriggerstay)
        return;
    if (!Other.gameObject().GetComponent<SphereCollider>() && IsVehicleOrPlayer(Other) && !IsLetPast(Other)) {
        TriggerObjectBraking = true;
        TriggerObject = &Other.gameObject();
        returntriggerstay = true;
    }
    callsensor = true;
}

// Whatever contact ended, the vehicle forgets its braking object, its light and the light's stop.
void TrafficVehicle::OnTriggerExit(Collider&) {
    returntriggerstay = false;
    TriggerObject.reset();
    if (trafficlightctrl)
        trafficlightctrl->lastVehicle = &gameObject();
    trafficlightctrl.reset();
    Stop = false;
    callsensor = false;
    ReturnTopseed();
}

} // namespace kerbside
