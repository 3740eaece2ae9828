#pragma once

#include <functional>
#include <vector>

#include "app/autopilot/KeyboardDriver.hpp"
#include "app/autopilot/RouteFollower.hpp"
#include "app/autopilot/StuckRecovery.hpp"
#include "app/autopilot/TrafficCaution.hpp"
#include "core/Ref.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

class Button;
class Controller;
class Engine;
class DistrictGate;
struct AutopilotStats;

// The autopilot in the city: it closes the information panel, takes requests, drives along the
// streets to the passenger and the destination, watches the video offered after a delivery, buys
// the nearest district its coins cover between trips, and cancels when a trip cannot be placed or
// it has been on its way too long.
class TaxiDriver {
  public:
    using RouteFinder = std::function<std::vector<Vector3>(Vector3 from, float fromHeading, Vector3 to)>;

    // How long to wait before pressing a button a player would read first.
    static constexpr double kReadingPause = 0.6;
    // Give up on a target after this long and cancel the request.
    static constexpr double kGiveUpSeconds = 150;
    static constexpr double kRerouteEvery = 3;
    static constexpr float kOffRouteMetres = 18;
    // A target that moves further than this is a new target.
    static constexpr float kSameTargetMetres = 1;
    // How often, between trips, the autopilot looks whether a district is affordable.
    static constexpr double kStopCheckEvery = 5;

    explicit TaxiDriver(AutopilotStats& stats) : m_stats(stats), m_caution(stats) {}

    void SetRouteFinder(RouteFinder finder) { m_routeFinder = std::move(finder); }
    // Drive as the keyboard player model: on/off keys only, from what the HUD shows.
    void UseKeys();
    // One frame of the city scene in play.
    void Drive(Engine& engine);
    const std::vector<Vector3>& route() const { return m_follower.route(); }
    bool hasTarget() const { return m_hasTarget; }
    Vector3 target() const { return m_target; }

  private:
    enum class Intent { None, Passenger, Destination, DistrictStop };

    bool CloseInformationPanel(Controller& hub);
    bool WatchVideoOffer(Controller& hub);
    // The nearest stop of a district not bought yet whose price the coins cover, or nullptr.
    DistrictGate* AffordableStop(Engine& engine, Controller& hub, Vector3 carPosition);
    // Takes a request, buys a district or cancels a trip that cannot go on, after a reading pause.
    void BetweenTargets(Engine& engine, Controller& hub, Vector3 carPosition, double now);
    void DriveTo(Vector3 carPosition, Vector3 carForward, float speedKmh, Vector3 target, float speedCapKmh);
    void DriveByKeys(Vector3 carPosition, Vector3 carForward, float speedKmh, Vector3 target);
    void CountStuckTime(double now, float speedKmh, bool pushing);

    AutopilotStats& m_stats;
    TrafficCaution m_caution;
    StuckRecovery m_recovery;
    RouteFinder m_routeFinder;
    RouteFollower m_follower;
    Intent m_intent = Intent::None;
    Vector3 m_target;
    bool m_hasTarget = false;
    double m_intentSince = 0;
    double m_lastReroute = 0;
    double m_idleSince = -1;
    Ref<DistrictGate> m_stop;
    double m_stopsChecked = -1e9;
    bool m_byKeys = false;
    KeyboardDriver m_keys;
    KeyPresses m_heldKeys;
    KeyboardDriver::View m_keysView;
    // A keyboard player notices a car that does not move within a second and a half.
    StuckRecovery m_keysRecovery{1.5};
    double m_stuckSince = -1;
};

} // namespace kerbside
