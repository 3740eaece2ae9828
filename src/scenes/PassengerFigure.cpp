/*
 * Shows the passenger as six separate part objects, made in Awake and placed anew in each
 * LateUpdate. The hub supplies the car's position and whether boarding has begun,
 * PassengerGestures turns these into a pose, and PlaceParts applies it. Once the passenger is
 * aboard, the parts are switched off and posing stops.
 */
#include "scenes/PassengerFigure.hpp"

#include "core/Engine.hpp"
#include "core/MeshRenderer.hpp"
#include "core/Time.hpp"
#include "hub/Controller.hpp"
#include "physics/Rigidbody.hpp"
#include "scenes/StreetPropMeshes.hpp"

#include <memory>

namespace kerbside {
namespace {

constexpr Color kCoat{0.2f, 0.35f, 0.75f, 1};
constexpr Color kTrousers{0.16f, 0.16f, 0.2f, 1};
constexpr Color kSkin{0.95f, 0.78f, 0.62f, 1};

const std::shared_ptr<const Mesh>& PartMesh(FigurePose::Part part) {
    static const std::array<std::shared_ptr<const Mesh>, FigurePose::PartCount> meshes = [] {
        std::array<std::shared_ptr<const Mesh>, FigurePose::PartCount> m;
        // Listed in the order of FigurePose::Part, as are the names in Awake; a change to that
        // order must be made in both.
        const Color colours[FigurePose::PartCount] = {kCoat, kSkin, kTrousers, kTrousers, kCoat, kCoat};
        for (int p = 0; p < FigurePose::PartCount; ++p)
            m[static_cast<size_t>(p)] = std::make_shared<Mesh>(
                StreetPropMeshes::FigurePart(static_cast<FigurePose::Part>(p), colours[p]));
        return m;
    }();
    return meshes[static_cast<size_t>(part)];
}

} // namespace

void PassengerFigure::Awake() {
    static const char* names[FigurePose::PartCount] = {"Torso",    "Head",    "LeftLeg",
                                                       "RightLeg", "LeftArm", "RightArm"};
    for (int p = 0; p < FigurePose::PartCount; ++p) {
        SceneObject& part = gameObject().engine().CreateObject(names[p], &transform());
        part.AddComponent<MeshRenderer>(PartMesh(static_cast<FigurePose::Part>(p)));
        m_parts[static_cast<size_t>(p)] = Ref<SceneObject>(&part);
    }
}

void PassengerFigure::LateUpdate() {
    Vector3 here = transform().position();
    // Created at the first LateUpdate and not in Awake, so a position given after the component
    // was added still counts. It is read only once: moving the object later does not move the
    // figure.
    if (!m_gestures)
        m_gestures.emplace(Vector3{here.x, here.y, here.z});
    // Without a hub or a car the target is the figure's own place.
    Vector3 car = here;
    bool boarding = false;
    if (Controller* hub = Controller::I.get()) {
        if (hub->rb)
            car = hub->rb->gameObject().transform().position();
        // Picked up: the trip has its destination while this is still the trip's passenger.
        boarding = hub->trip.toDestination() && hub->passengerMarker.get() == &gameObject();
    }
    // Advancing comes before the aboard test, so the parts vanish in the very frame in which the
    // car is reached.
    m_gestures->Advance(Time::deltaTime(), car, boarding);
    if (m_gestures->aboard()) {
        for (auto& part : m_parts)
            if (part && part->activeSelf())
                part->SetActive(false);
        return;
    }
    PlaceParts(m_gestures->Pose());
}

void PassengerFigure::PlaceParts(const FigurePose& pose) {
    auto placements = pose.Parts();
    for (int p = 0; p < FigurePose::PartCount; ++p) {
        if (!m_parts[static_cast<size_t>(p)])
            continue;
        Transform& t = m_parts[static_cast<size_t>(p)]->transform();
        // Poses are in world space, so the parts walk away from their parent, which stays at the
        // marker.
        t.SetPosition(placements[static_cast<size_t>(p)].position);
        t.SetRotation(placements[static_cast<size_t>(p)].rotation);
    }
}

} // namespace kerbside
