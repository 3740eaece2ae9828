#include "app/Autopilot.hpp"

#include <cmath>

#include "core/AdvertCard.hpp"
#include "core/Button.hpp"
#include "core/Engine.hpp"
#include "core/Input.hpp"
#include "core/Mathf.hpp"
#include "core/Time.hpp"
#include "hub/Controller.hpp"
#include "scenes/SnakeTrackQuery.hpp"
#include "scenes/TrafficQuery.hpp"
#include "snake/ControllerForZmeika.hpp"
#include "districts/TriggerforSTOP.hpp"
#include "hub/ForButtons.hpp"
#include "core/Image.hpp"
#include "physics/Collider.hpp"
#include "physics/Rigidbody.hpp"

namespace kerbside {
namespace {

// How long to wait before pressing a button a player would read first.
constexpr double kReadingPause = 0.6;
// Give up on a target after this long and cancel the request.
constexpr double kGiveUpSeconds = 150;
constexpr double kRerouteEvery = 3;
constexpr float kOffRouteMetres = 18;
// How often, between trips, the autopilot looks whether a district is affordable.
constexpr double kStopCheckEvery = 5;
// The snake demo drives at a steady speed through a fixed number of sticks, then pulls over and
// lets the clock run out, so a demo always ends by the game's own rule; the game-over panel then
// stays up a while.
constexpr float kSnakeCruiseKmh = 70;
constexpr int kSnakeDemoSticks = 20;
constexpr double kSnakeDemoLinger = 4;
// Among the city's traffic: the gap kept to a traffic vehicle ahead, how gently the car closes it,
// how long it waits behind one that does not move before going on, and where it looks for lights.
constexpr float kCarHalfLength = 2.1f;
constexpr float kTrafficGapMetres = 4;
constexpr float kKmhPerMetreOfGap = 3.5f;
constexpr double kTrafficPatience = 8;
constexpr double kIgnoreTrafficFor = 4;
constexpr float kLightLookAhead = 45;
constexpr float kComfortableBraking = 4; // m/s²
constexpr double kLightsRefreshEvery = 5;

bool IsLiveMarker(const Ref<SceneObject>& marker) {
    if (!marker || !marker->activeInHierarchy()) return false;
    // A marker made inert (pick-up done) keeps its object but no collider takes part any more.
    for (Collider* c : marker->GetComponentsInChildren<Collider>())
        if (c->enabled && c->isTrigger) return true;
    return false;
}

// A stop sells its district until the purchase switches its trigger off.
bool StopStillSells(const TriggerforSTOP& stop) {
    if (!stop.triggers || !stop.triggers->activeInHierarchy()) return false;
    for (Collider* c : stop.triggers->GetComponentsInChildren<Collider>())
        if (c->enabled && c->isTrigger) return true;
    return false;
}

float CityLayoutHeading(Vector3 forward) { return std::atan2(forward.x, forward.z) * 57.2957795f; }

float DistanceToRoute(const std::vector<Vector3>& route, Vector3 p) {
    float best = 1e30f;
    for (size_t i = 1; i < route.size(); ++i) {
        Vector3 a{route[i - 1].x, 0, route[i - 1].z}, b{route[i].x, 0, route[i].z}, q{p.x, 0, p.z};
        Vector3 ab = b - a;
        float len2 = ab.sqrMagnitude();
        float t = len2 > 0 ? std::fmax(0.f, std::fmin(1.f, Vector3::Dot(q - a, ab) / len2)) : 0.f;
        best = std::fmin(best, Vector3::Distance(q, a + ab * t));
    }
    return best;
}

} // namespace

void Autopilot::Drive(Engine& engine) {
    if (ControllerForZmeika::I) {
        PlaySnake(engine);
        return;
    }
    if (Controller::I) {
        PlayTaxi(engine);
        return;
    }
    ReleaseControls();
}

void Autopilot::PlaySnake(Engine& engine) {
    ControllerForZmeika& run = *ControllerForZmeika::I;
    double now = Time::timeAsDouble();
    if (run.panelGameOver && run.panelGameOver->gameObject().activeInHierarchy()) {
        ReleaseControls();
        if (m_gameOverAt < 0) m_gameOverAt = now;
        if (now - m_gameOverAt > kSnakeDemoLinger) m_finished = true;
        return;
    }
    if (!run.avto) return ReleaseControls();
    Transform& car = run.avto->gameObject().transform();
    Vector3 position = car.position();
    float speedKmh = run.avto->velocity().magnitude() * Mathf::KmhPerMetrePerSecond;
    Vector3 aim = SnakeTrackQuery::PointAlong(SnakeTrackQuery::RacingLine(engine, position), 8 + speedKmh * 0.15f);
    float angle = RouteFollower::SignedAngleOnGround(car.forward(), aim - position);
    DriveCommand command;
    command.horizontal = std::fmax(-1.f, std::fmin(1.f, angle / 12.f));
    if (run.score >= kSnakeDemoSticks) {
        command.vertical = speedKmh > 1 ? -1.f : 0.f;
        command.handbrake = speedKmh <= 1;
    } else {
        command.vertical = speedKmh < kSnakeCruiseKmh ? 1.f : 0.f;
    }
    SetControls(command);
}

bool Autopilot::PressIfOffered(Button* button) {
    return button && button->CanBePressed() && button->Press();
}

// A player reads the information panel and closes it with its own button.
bool Autopilot::CloseInformationPanel(Controller& hub) {
    if (!hub.forButtons || !hub.forButtons->panelWithText) return false;
    SceneObject& panel = hub.forButtons->panelWithText->gameObject();
    if (!panel.activeInHierarchy()) return false;
    for (Button* button : panel.GetComponentsInChildren<Button>())
        if (PressIfOffered(button)) return true;
    return false;
}

// After a delivery the video offer counts down; the autopilot takes it like a player who wants the bonus.
bool Autopilot::WatchVideoOffer(Controller& hub) {
    if (!hub.forButtons || !PressIfOffered(hub.forButtons->showVideo.get())) return false;
    ++m_videosWatched;
    return true;
}

TriggerforSTOP* Autopilot::AffordableStop(Engine& engine, Controller& hub, Vector3 carPosition) {
    TriggerforSTOP* best = nullptr;
    float bestDistance = 1e30f;
    for (TriggerforSTOP* stop : engine.FindComponents<TriggerforSTOP>()) {
        if (!StopStillSells(*stop) || stop->priceForPlase > hub.coin) continue;
        Vector3 at = stop->transform().position();
        float distance = Vector3::Distance(at, carPosition);
        if (distance >= bestDistance) continue;
        // Only a stop the streets lead to now (the far districts lie behind nearer ones).
        if (m_routeFinder && m_routeFinder(carPosition, 0, at).size() < 2) continue;
        best = stop;
        bestDistance = distance;
    }
    return best;
}

void Autopilot::PlayTaxi(Engine& engine) {
    Controller& hub = *Controller::I;
    if (CloseInformationPanel(hub) || WatchVideoOffer(hub)) return;
    if (!hub.rb) return ReleaseControls();
    double now = Time::timeAsDouble();
    Rigidbody& body = *hub.rb;
    Transform& car = body.gameObject().transform();
    float speedKmh = Vector3::Dot(body.velocity(), car.forward()) * Mathf::KmhPerMetrePerSecond;

    // Which target, if any, the trip (or a district purchase) offers now.
    Intent intent = Intent::None;
    Vector3 target;
    if (m_stop && StopStillSells(*m_stop)) {
        if (m_stop->buy && PressIfOffered(m_stop->buy.get())) {
            ++m_districtsBought;
            m_stop.reset();
            return ReleaseControls();
        }
        intent = Intent::DistrictStop;
        target = m_stop->transform().position();
    } else if (m_stop) {
        m_stop.reset();
    } else if (hub.flagForTrigger == 0 && IsLiveMarker(hub.circleAndPassanger)) {
        intent = Intent::Passenger;
        target = hub.circleAndPassanger->transform().position();
    } else if (hub.flagForTrigger == 1 && IsLiveMarker(hub.destination)) {
        intent = Intent::Destination;
        target = hub.destination->transform().position();
    }

    if (intent == Intent::None) {
        ReleaseControls();
        m_hasTarget = false;
        if (m_idleSince < 0) m_idleSince = now;
        if (now - m_idleSince < kReadingPause) return;
        // Between trips: buy the nearest district the coins cover, as a saving player would.
        bool betweenTrips = hub.getRequestBut && hub.getRequestBut->CanBePressed();
        if (betweenTrips && m_stopsChecked < now - kStopCheckEvery) {
            m_stopsChecked = now;
            if (TriggerforSTOP* stop = AffordableStop(engine, hub, car.position())) {
                m_stop = Ref<TriggerforSTOP>(stop);
                m_idleSince = -1;
                return;
            }
        }
        // A request waits to be taken, or the trip cannot go on (no place, no destination): cancel.
        if (PressIfOffered(hub.getRequestBut.get())) {
            m_idleSince = -1;
            return;
        }
        if (PressIfOffered(hub.cancelRequestBut.get())) {
            ++m_cancels;
            m_idleSince = -1;
        }
        return;
    }
    m_idleSince = -1;

    if (intent != m_intent || !m_hasTarget || Vector3::Distance(target, m_target) > 1) {
        m_intent = intent;
        m_target = target;
        m_hasTarget = true;
        m_intentSince = now;
        m_lastReroute = -1e9;
        m_follower.SetRoute({});
    }
    if (now - m_intentSince > kGiveUpSeconds) {
        if (PressIfOffered(hub.cancelRequestBut.get())) ++m_cancels;
        m_intentSince = now;
        return;
    }
    DriveTo(car.position(), car.forward(), speedKmh, target, TrafficSpeedCap(engine, car, speedKmh));
}

float Autopilot::TrafficSpeedCap(Engine& engine, const Transform& car, float speedKmh) {
    const double now = Time::timeAsDouble();
    if (m_lights.empty() ? now - m_lightsFoundAt > kLightsRefreshEvery : !m_lights.front()) {
        m_lights = TrafficQuery::Lights(engine);
        m_lightsFoundAt = now;
    }
    const Vector3 front = car.position() + car.forward() * kCarHalfLength;
    const float metresPerSecond = std::fmax(0.f, speedKmh / Mathf::KmhPerMetrePerSecond);
    return std::fmin(CapBehindTraffic(front, car.forward(), speedKmh, now),
                     CapBeforeLight(front, car.forward(), metresPerSecond));
}

float Autopilot::CapBehindTraffic(Vector3 front, Vector3 forward, float speedKmh, double now) {
    float cap = 1e9f;
    bool held = false;
    if (now >= m_ignoreTrafficUntil) {
        const float lookAhead = 8 + std::fmax(0.f, speedKmh / Mathf::KmhPerMetrePerSecond) * 1.6f;
        if (auto gap = TrafficQuery::VehicleAhead(front, forward, lookAhead)) {
            cap = std::fmax(0.f, (*gap - kTrafficGapMetres) * kKmhPerMetreOfGap);
            held = cap < 5;
        }
    }
    if (held && !m_heldByTraffic) ++m_trafficWaits;
    m_heldByTraffic = held;
    if (!held || std::fabs(speedKmh) >= 1) {
        m_heldByTrafficSince = -1;
        return cap;
    }
    if (m_heldByTrafficSince < 0) m_heldByTrafficSince = now;
    if (now - m_heldByTrafficSince > kTrafficPatience) {
        m_ignoreTrafficUntil = now + kIgnoreTrafficFor;
        m_heldByTrafficSince = -1;
    }
    return cap;
}

float Autopilot::CapBeforeLight(Vector3 front, Vector3 forward, float metresPerSecond) {
    float cap = 1e9f;
    bool held = false;
    if (auto light = TrafficQuery::NextLight(m_lights, front, forward, kLightLookAhead)) {
        const float stopping = metresPerSecond * metresPerSecond / (2 * kComfortableBraking);
        // At yellow a car too close to stop goes on; at red it stops whatever it takes.
        const bool stopHere = light->light->red || (light->light->yellow() && light->distance > stopping + 2);
        if (!light->inside && stopHere) {
            cap = std::fmax(0.f, (light->distance - 1) * 3);
            held = true;
        }
    }
    if (held && !m_heldAtLight) ++m_lightWaits;
    m_heldAtLight = held;
    return cap;
}

void Autopilot::DriveTo(Vector3 carPosition, Vector3 carForward, float speedKmh, Vector3 target, float speedCapKmh) {
    double now = Time::timeAsDouble();
    bool lost = !m_follower.hasRoute() || DistanceToRoute(m_follower.route(), carPosition) > kOffRouteMetres;
    if (lost && now - m_lastReroute > kRerouteEvery) {
        std::vector<Vector3> route;
        if (m_routeFinder) route = m_routeFinder(carPosition, CityLayoutHeading(carForward), target);
        if (route.size() < 2) route = {carPosition, target};
        m_follower.SetRoute(std::move(route));
        m_lastReroute = now;
        ++m_reroutes;
    }
    DriveCommand command = m_follower.Update(carPosition, carForward, speedKmh, speedCapKmh);
    if (UpdateStuck(speedKmh, command.vertical)) {
        command.vertical = -1;
        command.horizontal = m_reverseSteer;
        command.handbrake = false;
    }
    SetControls(command);
}

bool Autopilot::UpdateStuck(float speedKmh, float vertical) {
    double now = Time::timeAsDouble();
    if (now < m_reverseUntil) return true;
    if (vertical > 0.3f && std::fabs(speedKmh) < 2) {
        if (m_slowSince < 0) m_slowSince = now;
        if (now - m_slowSince > 2.5) {
            // Back off a little, steering the other way, then try again.
            m_reverseUntil = now + 1.8;
            m_reverseSteer = Input::GetAxis("Horizontal") > 0 ? -1.f : 1.f;
            m_slowSince = -1;
            m_lastReroute = -1e9;
            ++m_unstucks;
            return true;
        }
    } else {
        m_slowSince = -1;
    }
    return false;
}

void Autopilot::SetControls(const DriveCommand& command) {
    Input::SetAxis("Vertical", command.vertical);
    Input::SetAxis("Horizontal", command.horizontal);
    Input::SetButton("Handbrake", command.handbrake);
}

void Autopilot::ReleaseControls() { SetControls({}); }

void Autopilot::HandleAdvert() {
    if (AdvertCard::canClose() && AdvertCard::Close()) ++m_advertsClosed;
}

void Autopilot::FillReport(nlohmann::ordered_json& report) const {
    report["autopilot"] = {{"cancels", m_cancels},         {"reroutes", m_reroutes},
                           {"unstucks", m_unstucks},       {"adverts_closed", m_advertsClosed},
                           {"videos_watched", m_videosWatched}, {"districts_bought", m_districtsBought},
                           {"waits_for_traffic", m_trafficWaits}, {"waits_at_lights", m_lightWaits}};
}

} // namespace kerbside
