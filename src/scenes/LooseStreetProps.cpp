#include "scenes/LooseStreetProps.hpp"

#include "core/Camera.hpp"
#include "core/Engine.hpp"
#include "core/Time.hpp"
#include "physics/Rigidbody.hpp"

#include <algorithm>
#include <cmath>

namespace kerbside {
namespace {

using Kind = StreetPropPlan::Kind;

// A stand-in too light to be a car (the tests' floating ones) knocks nothing over.
constexpr float kLightestCar = 500;
// Grid cells for finding the props near a car.
constexpr float kCell = 8;
// How many steps ahead a car is looked at: a post is let go before the contact, not after it.
constexpr float kStepsAhead = 3;
constexpr float kReleaseMargin = 0.3f;
// Fallen props are looked at a few times a second, not every step.
constexpr double kPutBackPeriod = 0.5;
// A prop does not stand up under a car.
constexpr float kCarClearance = 5;
constexpr float kPostWeightHeight = 0.5f;
// Radians a second a knocked post starts to tip with, the way the car goes.
constexpr float kTipOverRate = 1.5f;
// The cosine of the half-angle the camera is taken to see.
constexpr float kSeenCosine = 0.35f;

float Reach(Kind kind) {
    StreetPropPlan::Footprint f = StreetPropPlan::FootprintOf(kind);
    return 0.5f * std::sqrt(f.size.x * f.size.x + f.size.z * f.size.z);
}

float Flat(Vector3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

} // namespace

bool LooseStreetProps::GivesWay(Kind kind) {
    switch (kind) {
    case Kind::Lamp:
    case Kind::Bench:
    case Kind::GiveWaySign:
    case Kind::PrioritySign:
        return true;
    default:
        return false;
    }
}

// Light against a car of a tonne and more: hitting one costs a car a few per cent of its speed.
float LooseStreetProps::MassOf(Kind kind) {
    switch (kind) {
    case Kind::Lamp:
        return 90;
    case Kind::Bench:
        return 60;
    default:
        return 25;
    }
}

long long LooseStreetProps::CellOf(Vector3 at) {
    const long long x = std::lround(std::floor(at.x / kCell));
    const long long z = std::lround(std::floor(at.z / kCell));
    return (x << 32) ^ (z & 0xffffffffLL);
}

void LooseStreetProps::Plan(std::shared_ptr<const std::vector<StreetPropPlan::Prop>> props) {
    m_props = std::move(props);
    m_isLoose.assign(m_props ? m_props->size() : 0, 0);
}

void LooseStreetProps::AddStanding(std::size_t prop, BoxCollider& solid) {
    if (!m_props || prop >= m_props->size())
        return;
    m_standing[prop] = {&solid};
    m_cells[CellOf((*m_props)[prop].position)].push_back(prop);
}

std::vector<LooseStreetProps::Pose> LooseStreetProps::LoosePoses() const {
    std::vector<Pose> poses;
    poses.reserve(m_loose.size());
    VisitLoosePoses([&](const Pose& pose) { poses.push_back(pose); });
    return poses;
}

void LooseStreetProps::Release(std::size_t prop, Vector3 carVelocity) {
    auto standing = m_standing.find(prop);
    if (standing == m_standing.end() || IsLoose(prop) || !standing->second.solid)
        return;
    const StreetPropPlan::Prop& plan = (*m_props)[prop];
    const StreetPropPlan::Footprint f = StreetPropPlan::FootprintOf(plan.kind);
    SceneObject& body = gameObject().engine().CreateObject(kLooseName);
    body.transform().SetPosition(plan.position);
    body.transform().SetRotation(Quaternion::Euler(0, plan.heading, 0));
    auto& box = body.AddComponent<BoxCollider>();
    box.size = f.size;
    box.center = f.centre;
    auto& rigidbody = body.AddComponent<Rigidbody>();
    rigidbody.mass = MassOf(plan.kind);
    rigidbody.drag = 0.05f;
    rigidbody.angularDrag = 0.5f;
    // At rest it goes to sleep and costs nothing until it is put back.
    rigidbody.neverSleep = false;
    // A post's weight is in its foot: hit at bumper height it tips over away from the car, not
    // back onto its bonnet.
    rigidbody.SetCenterOfMass({f.centre.x, std::min(f.centre.y, kPostWeightHeight), f.centre.z});
    const Vector3 along{carVelocity.x, 0, carVelocity.z};
    if (along.sqrMagnitude() > 0)
        rigidbody.SetAngularVelocity(Vector3::Cross(Vector3::up(), along.normalized()) * kTipOverRate);
    standing->second.solid->enabled = false;
    m_isLoose[prop] = 1;
    m_loose.push_back({prop, &body});
}

// The player's car and the traffic's, found once; a car's size is measured the first time it is
// seen, so a step looks at a few cars and allocates nothing.
void LooseStreetProps::GatherCars() {
    Engine& engine = gameObject().engine();
    if (!m_player)
        m_player = engine.FindWithTag("Player");
    // The traffic's holder is made once, under its name: it is looked for again only once objects
    // have been made since the last look, not by a walk over the whole city every step.
    if (!m_traffic && engine.createdObjects() != m_objectsMadeAtTrafficLook) {
        m_objectsMadeAtTrafficLook = engine.createdObjects();
        m_traffic = engine.Find("AI");
    }
    m_cars.clear();
    if (m_player)
        AddCar(*m_player);
    if (m_traffic)
        for (Transform* vehicle : m_traffic->transform().children())
            AddCar(vehicle->gameObject());
}

void LooseStreetProps::AddCar(SceneObject& car) {
    if (!car.activeInHierarchy())
        return;
    const Rigidbody* rigidbody = car.GetComponent<Rigidbody>();
    if (!rigidbody || rigidbody->isKinematic || rigidbody->mass < kLightestCar)
        return;
    auto known = std::find_if(m_carSizes.begin(), m_carSizes.end(),
                              [&car](const CarSize& size) { return size.car.get() == &car; });
    if (known == m_carSizes.end()) {
        std::erase_if(m_carSizes, [](const CarSize& size) { return !size.car; });
        m_carSizes.push_back(MeasureCar(car));
        known = m_carSizes.end() - 1;
    }
    m_cars.push_back({car.transform().position(), car.transform().rotation(), known->halfWidth,
                      known->halfLength, rigidbody->velocity()});
}

LooseStreetProps::CarSize LooseStreetProps::MeasureCar(SceneObject& car) {
    CarSize size{&car, 0, 0};
    for (BoxCollider* part : car.GetComponentsInChildren<BoxCollider>(true)) {
        if (part->isTrigger)
            continue;
        const Vector3 centre =
            car.transform().InverseTransformPoint(part->transform().TransformPoint(part->center));
        const Vector3 extent = part->size;
        size.halfWidth = std::max(size.halfWidth, std::fabs(centre.x) + extent.x / 2);
        size.halfLength = std::max(size.halfLength, std::fabs(centre.z) + extent.z / 2);
    }
    return size;
}

void LooseStreetProps::FixedUpdate() {
    GatherCars();
    for (const CarBox& car : m_cars)
        if (Flat(car.velocity) > kWalkingPace && car.halfLength > 0)
            ReleaseWhatCarsAreAbout(car);
    m_sincePutBackCheck += Time::deltaTime();
    if (m_sincePutBackCheck >= kPutBackPeriod) {
        m_sincePutBackCheck = 0;
        PutBackUnseen();
    }
}

// Every prop that gives way and that the car's box, grown by the way it goes in the next steps,
// would touch.
void LooseStreetProps::ReleaseWhatCarsAreAbout(const CarBox& car) {
    const float ahead = Flat(car.velocity) * Time::fixedDeltaTime() * kStepsAhead + kReleaseMargin;
    const float radius = std::hypot(car.halfWidth, car.halfLength) + ahead + 1;
    const Quaternion toCar = Quaternion::Inverse(car.rotation);
    for (float dx = -radius; dx <= radius + kCell; dx += kCell) {
        for (float dz = -radius; dz <= radius + kCell; dz += kCell) {
            auto cell =
                m_cells.find(CellOf(car.position + Vector3{std::min(dx, radius), 0, std::min(dz, radius)}));
            if (cell == m_cells.end())
                continue;
            for (std::size_t prop : cell->second) {
                if (IsLoose(prop))
                    continue;
                const StreetPropPlan::Prop& plan = (*m_props)[prop];
                const Vector3 local = toCar * (plan.position - car.position);
                const float reach = Reach(plan.kind) + ahead;
                if (std::fabs(local.x) < car.halfWidth + reach && std::fabs(local.z) < car.halfLength + reach)
                    Release(prop, car.velocity);
            }
        }
    }
}

bool LooseStreetProps::IsSeen(const Camera* camera, Vector3 at) {
    if (!camera)
        return false;
    const Transform& eye = camera->transform();
    const Vector3 towards = at - eye.position();
    const float distance = towards.magnitude();
    if (distance > kOutOfSightDistance)
        return false;
    if (distance < kBehindDistance)
        return true;
    return Vector3::Dot(towards / distance, eye.forward()) > kSeenCosine;
}

bool LooseStreetProps::IsCarNear(Vector3 at, float distance) const {
    for (const CarBox& car : m_cars)
        if (Flat(car.position - at) < distance)
            return true;
    return false;
}

void LooseStreetProps::PutBackUnseen() {
    // Looked up once for the whole check: finding the camera walks every component of the scene.
    const Camera* camera = Camera::Active();
    for (std::size_t i = m_loose.size(); i-- > 0;) {
        const Loose& loose = m_loose[i];
        const Vector3 home = (*m_props)[loose.prop].position;
        const bool gone = !loose.body;
        if (gone ||
            (!IsSeen(camera, home) && !(loose.body && IsSeen(camera, loose.body->transform().position())) &&
             !IsCarNear(home, kCarClearance)))
            PutBack(i);
    }
}

void LooseStreetProps::PutBack(std::size_t looseIndex) {
    const Loose loose = m_loose[looseIndex];
    m_loose.erase(m_loose.begin() + static_cast<std::ptrdiff_t>(looseIndex));
    if (loose.body)
        Object::Destroy(loose.body.get());
    m_isLoose[loose.prop] = 0;
    auto standing = m_standing.find(loose.prop);
    if (standing != m_standing.end() && standing->second.solid)
        standing->second.solid->enabled = true;
}

void LooseStreetProps::OnDestroy() {
    m_loose.clear();
}

} // namespace kerbside
