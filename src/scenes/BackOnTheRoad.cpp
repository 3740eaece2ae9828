#include "scenes/BackOnTheRoad.hpp"

#include "core/Engine.hpp"
#include "core/Input.hpp"
#include "core/Quaternion.hpp"
#include "core/Time.hpp"
#include "core/lang/Texts.hpp"
#include "hub/Controller.hpp"
#include "scenes/CityLayout.hpp"
#include "services/KeyBindings.hpp"

#include <cmath>

namespace kerbside {
namespace {

// Of the throttle (or the reverse) held: more than half.
constexpr float kHeldThrottle = 0.5f;
// How far along the route the car is made to face.
constexpr float kFacingAhead = 3;
// The car is set down a little above the road and drops onto its springs.
constexpr float kSetDownHeight = 0.6f;

float Flat(Vector3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

float RouteLength(const std::vector<Vector3>& route) {
    float length = 0;
    for (size_t i = 1; i < route.size(); ++i)
        length += Flat(route[i] - route[i - 1]);
    return length;
}

Ref<BackOnTheRoad>& CurrentOne() {
    static Ref<BackOnTheRoad> current;
    return current;
}

} // namespace

const BackOnTheRoad* BackOnTheRoad::Current() {
    return CurrentOne().get();
}

void BackOnTheRoad::Update() {
    CurrentOne() = this;
    CountStuck();
    ShowHint();
    if (touchButton)
        touchButton->gameObject().SetActive(Input::touchInUse());
    if (Input::GetButtonDown(kButton))
        PutBack();
}

void BackOnTheRoad::CountStuck() {
    if (!car || Time::deltaTime() <= 0)
        return;
    // Progress is ground covered, not speed: a car shoved against a wall between a tree and a
    // facade shudders at a few km/h and goes nowhere.
    const Vector3 at = car->transform().position();
    const bool held = std::fabs(Input::drive().pedal()) > kHeldThrottle;
    const Vector3 moved = at - m_progressFrom;
    if (!held || m_puttingBack || std::sqrt(moved.x * moved.x + moved.z * moved.z) > kProgressMetres) {
        m_progressFrom = at;
        m_stuckSeconds = 0;
        return;
    }
    m_stuckSeconds += Time::deltaTime();
}

void BackOnTheRoad::ShowHint() {
    if (!hint)
        return;
    const bool show = m_stuckSeconds >= kStuckSeconds;
    // Made before it is first wanted and again only when the key or the language changes, with room
    // kept on the label: a frame spent stuck makes no new string.
    const int key = KeyBindings::Current().keys[KeyBindings::BackOnRoad];
    if (!m_hintWritten || key != m_hintKey || Texts::language() != m_hintLanguage) {
        m_hintText = Texts::Formatted("stuck.hint", {KeyBindings::KeyName(key)});
        m_hintWritten = true;
        m_hintKey = key;
        m_hintLanguage = Texts::language();
        hint->text.reserve(m_hintText.size());
    }
    if (show && hint->text != m_hintText)
        hint->text = m_hintText;
    if (hint->gameObject().activeSelf() != show)
        hint->gameObject().SetActive(show);
}

void BackOnTheRoad::PutBack() {
    if (m_puttingBack || !car)
        return;
    m_puttingBack = true;
    StartSequence(Fade());
}

TimedSequence BackOnTheRoad::Fade() {
    if (curtain) {
        curtain->gameObject().SetActive(true);
        for (curtain->color.a = 0; curtain->color.a < 1;) {
            curtain->color.a = std::min(1.f, curtain->color.a + Time::deltaTime() / kFadeSeconds);
            co_await WaitSeconds(0.01f);
        }
    }
    if (car) {
        const Transform& at = car->transform();
        if (auto place = PlaceFor(at.position(), at.eulerAngles().y))
            PutCarAt(*place);
    }
    m_stuckSeconds = 0;
    if (curtain) {
        while (curtain->color.a > 0) {
            curtain->color.a = std::max(0.f, curtain->color.a - Time::deltaTime() / kFadeSeconds);
            co_await WaitSeconds(0.01f);
        }
        curtain->gameObject().SetActive(false);
    }
    m_puttingBack = false;
}

std::optional<Vector3> BackOnTheRoad::TripTarget() const {
    const Controller* hub = Controller::I.get();
    if (!hub)
        return std::nullopt;
    const Ref<SceneObject>& marker = hub->trip.toDestination() ? hub->destination : hub->passengerMarker;
    if (!marker || !marker->activeInHierarchy())
        return std::nullopt;
    return marker->transform().position();
}

// With a trip on, of the car's lane either way the one whose route to the marker is the shorter;
// without one, the nearest lane that runs the way the car faces.
std::optional<BackOnTheRoad::Place> BackOnTheRoad::PlaceFor(Vector3 carAt, float carHeading) {
    if (!layout)
        return std::nullopt;
    if (!m_routes)
        m_routes = std::make_unique<CityRoutes>(*layout);
    if (auto target = TripTarget()) {
        std::vector<Vector3> best;
        for (float heading : {carHeading, carHeading + 180}) {
            std::vector<Vector3> route = m_routes->Find(carAt, *target, heading);
            if (route.size() >= 2 && (best.empty() || RouteLength(route) < RouteLength(best)))
                best = std::move(route);
        }
        if (!best.empty()) {
            for (size_t i = 1; i < best.size(); ++i)
                if (Flat(best[i] - best[0]) >= kFacingAhead || i + 1 == best.size())
                    return Place{best[0], CityLayout::HeadingOf(best[i] - best[0])};
        }
    }
    const StreetGraph& graph = m_routes->Graph();
    auto lane = graph.NearestLane(carAt, carHeading);
    if (!lane)
        return std::nullopt;
    return Place{lane->point, CityLayout::HeadingOf(graph.Lanes()[lane->lane].direction)};
}

void BackOnTheRoad::PutCarAt(const Place& place) {
    if (!car)
        return;
    Transform& t = car->transform();
    t.SetPosition(place.position + Vector3{0, kSetDownHeight, 0});
    t.SetRotation(Quaternion::Euler(0, place.heading, 0));
    car->SetVelocity({});
    car->SetAngularVelocity({});
}

} // namespace kerbside
