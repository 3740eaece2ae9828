#include "app/autopilot/TaxiDriver.hpp"

#include <algorithm>
#include <cmath>

#include "app/autopilot/AutopilotControls.hpp"
#include "app/autopilot/AutopilotStats.hpp"
#include "core/Button.hpp"
#include "core/Engine.hpp"
#include "core/Image.hpp"
#include "core/Mathf.hpp"
#include "core/Time.hpp"
#include "districts/DistrictGate.hpp"
#include "hub/CityButtons.hpp"
#include "hub/Controller.hpp"
#include "physics/Collider.hpp"
#include "physics/Rigidbody.hpp"

namespace kerbside {
namespace {

// How often the minimap finds the player's route again.
constexpr double kPlayerRouteEvery = 1;
// Further than this from the route line the keyboard player has left it.
constexpr float kKeysOffRouteMetres = 8;
// Far beyond any distance in the city: "nothing found yet".
constexpr float kFarAway = 1e30f;
// For the layout's headings from a direction on the ground. Mathf::Rad2Deg differs in the last
// bit, and routes found from those headings would change.
constexpr float kDegreesPerRadian = 57.2957795f;

bool PressIfOffered(Button* button) {
    return button && button->CanBePressed() && button->Press();
}

bool HasLiveTrigger(SceneObject& object) {
    return object.FindComponentInChildren<Collider>(
        [](const Collider& c) { return c.enabled && c.isTrigger; });
}

bool IsLiveMarker(const Ref<SceneObject>& marker) {
    // A marker made inert (pick-up done) keeps its object but no collider takes part any more.
    return marker && marker->activeInHierarchy() && HasLiveTrigger(*marker);
}

// A stop sells its district until the purchase switches its trigger off.
bool StopStillSells(const DistrictGate& stop) {
    return stop.triggers && stop.triggers->activeInHierarchy() && HasLiveTrigger(*stop.triggers);
}

float CityLayoutHeading(Vector3 forward) {
    return std::atan2(forward.x, forward.z) * kDegreesPerRadian;
}

float DistanceToRoute(const std::vector<Vector3>& route, Vector3 p) {
    float best = kFarAway;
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

// A player reads the information panel and closes it with its own button.
bool TaxiDriver::CloseInformationPanel(Controller& hub) {
    if (!hub.cityButtons || !hub.cityButtons->panelWithText)
        return false;
    SceneObject& panel = hub.cityButtons->panelWithText->gameObject();
    if (!panel.activeInHierarchy())
        return false;
    return panel.FindComponentInChildren<Button>([](Button& button) { return PressIfOffered(&button); });
}

// After a delivery the video offer counts down; the autopilot takes it like a player who wants the bonus.
bool TaxiDriver::WatchVideoOffer(Controller& hub) {
    if (!hub.cityButtons || !PressIfOffered(hub.cityButtons->showVideo.get()))
        return false;
    ++m_stats.videosWatched;
    return true;
}

DistrictGate* TaxiDriver::AffordableStop(Engine& engine, Controller& hub, Vector3 carPosition) {
    DistrictGate* best = nullptr;
    float bestDistance = kFarAway;
    for (DistrictGate* stop : engine.FindComponents<DistrictGate>()) {
        if (!StopStillSells(*stop) || stop->priceForPlase > hub.wallet.coins())
            continue;
        Vector3 at = stop->transform().position();
        float distance = Vector3::Distance(at, carPosition);
        if (distance >= bestDistance)
            continue;
        // Only a stop the streets lead to now (the far districts lie behind nearer ones).
        if (m_routeFinder && m_routeFinder(carPosition, 0, at).size() < 2)
            continue;
        best = stop;
        bestDistance = distance;
    }
    return best;
}

void TaxiDriver::Drive(Engine& engine) {
    Controller& hub = *Controller::I;
    if (CloseInformationPanel(hub) || WatchVideoOffer(hub))
        return;
    if (!hub.rb)
        return AutopilotControls::Release();
    double now = Time::timeAsDouble();
    Rigidbody& body = *hub.rb;
    Transform& car = body.gameObject().transform();
    float speedKmh = Vector3::Dot(body.velocity(), car.forward()) * Mathf::KmhPerMetrePerSecond;

    // Which target, if any, the trip (or a district purchase) offers now.
    Intent intent = Intent::None;
    Vector3 target;
    if (m_stop && StopStillSells(*m_stop)) {
        if (m_stop->buy && PressIfOffered(m_stop->buy.get())) {
            ++m_stats.districtsBought;
            m_stop.reset();
            return AutopilotControls::Release();
        }
        intent = Intent::DistrictStop;
        target = m_stop->transform().position();
    } else if (m_stop) {
        m_stop.reset();
    } else if (!hub.trip.toDestination() && IsLiveMarker(hub.passengerMarker)) {
        intent = Intent::Passenger;
        target = hub.passengerMarker->transform().position();
    } else if (hub.trip.toDestination() && IsLiveMarker(hub.destination)) {
        intent = Intent::Destination;
        target = hub.destination->transform().position();
    }

    if (intent == Intent::None) {
        BetweenTargets(engine, hub, car.position(), now);
        return;
    }
    m_idleSince = -1;

    if (intent != m_intent || !m_hasTarget || Vector3::Distance(target, m_target) > kSameTargetMetres) {
        m_intent = intent;
        m_target = target;
        m_hasTarget = true;
        m_intentSince = now;
        m_lastReroute = -1e9;
        m_follower.SetRoute({});
    }
    if (now - m_intentSince > kGiveUpSeconds) {
        if (PressIfOffered(hub.cancelRequestButton.get()))
            ++m_stats.cancels;
        m_intentSince = now;
        return;
    }
    DriveTo(car.position(), car.forward(), speedKmh, target, m_caution.SpeedCap(engine, car, speedKmh));
}

void TaxiDriver::BetweenTargets(Engine& engine, Controller& hub, Vector3 carPosition, double now) {
    AutopilotControls::Release();
    m_hasTarget = false;
    if (m_idleSince < 0)
        m_idleSince = now;
    if (now - m_idleSince < kReadingPause)
        return;
    // Between trips: buy the nearest district the coins cover, as a saving player would.
    bool betweenTrips = hub.requestButton && hub.requestButton->CanBePressed();
    // The keyboard player model keeps to trips: its runs measure driving, not saving.
    if (betweenTrips && !m_byKeys && m_stopsChecked < now - kStopCheckEvery) {
        m_stopsChecked = now;
        if (DistrictGate* stop = AffordableStop(engine, hub, carPosition)) {
            m_stop = Ref<DistrictGate>(stop);
            m_idleSince = -1;
            return;
        }
    }
    // A request waits to be taken, or the trip cannot go on (no place, no destination): cancel.
    if (PressIfOffered(hub.requestButton.get())) {
        m_idleSince = -1;
        return;
    }
    if (PressIfOffered(hub.cancelRequestButton.get())) {
        ++m_stats.cancels;
        m_idleSince = -1;
    }
}

void TaxiDriver::UseKeys() {
    m_byKeys = true;
    m_stats.keyboardPlayer = true;
}

void TaxiDriver::DriveTo(Vector3 carPosition, Vector3 carForward, float speedKmh, Vector3 target,
                         float speedCapKmh) {
    if (m_byKeys)
        return DriveByKeys(carPosition, carForward, speedKmh, target);
    double now = Time::timeAsDouble();
    bool lost = !m_follower.hasRoute() || DistanceToRoute(m_follower.route(), carPosition) > kOffRouteMetres;
    if (lost && now - m_lastReroute > kRerouteEvery) {
        std::vector<Vector3> route;
        if (m_routeFinder)
            route = m_routeFinder(carPosition, CityLayoutHeading(carForward), target);
        if (route.size() < 2)
            route = {carPosition, target};
        m_follower.SetRoute(std::move(route));
        m_lastReroute = now;
        ++m_stats.reroutes;
    }
    DriveCommand command = m_follower.Update(carPosition, carForward, speedKmh, speedCapKmh);
    if (m_recovery.Update(now, speedKmh, command.vertical, AutopilotControls::Steering())) {
        if (m_recovery.StartedNow()) {
            // Once backed off, find the way again from wherever the car ends up.
            m_lastReroute = -1e9;
            ++m_stats.unstucks;
        }
        command.vertical = -1;
        command.horizontal = m_recovery.ReverseSteer();
        command.handbrake = false;
    }
    AutopilotControls::Set(command);
}

// The keyboard player model follows the route line the minimap draws (this one, in its runs),
// looked at again every second and found afresh once the car has left it.
void TaxiDriver::DriveByKeys(Vector3 carPosition, Vector3 carForward, float speedKmh, Vector3 target) {
    double now = Time::timeAsDouble();
    bool lost =
        !m_follower.hasRoute() || DistanceToRoute(m_follower.route(), carPosition) > kKeysOffRouteMetres;
    if (lost && now - m_lastReroute >= kPlayerRouteEvery) {
        std::vector<Vector3> route;
        if (m_routeFinder)
            route = m_routeFinder(carPosition, CityLayoutHeading(carForward), target);
        m_follower.SetRoute(std::move(route));
        m_lastReroute = now;
    }
    bool pushing = m_heldKeys.throttle || (m_heldKeys.brake && speedKmh < 1);
    float steering = m_heldKeys.right ? 1.f : m_heldKeys.left ? -1.f : 0.f;
    // Kept between frames: copying the route in reuses the room it had.
    KeyboardDriver::View& view = m_keysView;
    view.position = carPosition;
    view.forward = carForward;
    view.speedKmh = speedKmh;
    view.route = m_follower.route();
    view.target = target;
    view.hasTarget = true;
    view.backingOut = m_keysRecovery.Update(now, speedKmh, m_heldKeys.throttle ? 1.f : 0.f, steering);
    if (view.backingOut && m_keysRecovery.StartedNow())
        ++m_stats.unstucks;
    view.backOutSteer = m_keysRecovery.ReverseSteer();
    view.turnDegreesPerSecond = 0;
    m_heldKeys = m_keys.Update(now, view);
    CountStuckTime(now, speedKmh, pushing);
    AutopilotControls::PressKeys(m_heldKeys.throttle, m_heldKeys.brake, m_heldKeys.left, m_heldKeys.right);
}

void TaxiDriver::CountStuckTime(double now, float speedKmh, bool pushing) {
    if (!pushing || std::fabs(speedKmh) >= StuckRecovery::kStandingKmh) {
        m_stuckSince = -1;
        return;
    }
    if (m_stuckSince < 0)
        m_stuckSince = now;
    m_stats.longestStuckSeconds = std::max(m_stats.longestStuckSeconds, now - m_stuckSince);
}

} // namespace kerbside
