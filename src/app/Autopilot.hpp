#pragma once

#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/RouteFollower.hpp"
#include "core/Ref.hpp"
#include "core/Vector3.hpp"
#include "vehiclekit/NxTrafficLghtCtrl.hpp"

namespace kerbside {

class Engine;
class Button;
class Controller;
class TriggerforSTOP;
class SceneObject;
class Transform;

// The built-in player of headless runs and demos. It plays through the same controls a player
// uses: it presses the on-screen buttons and sets the driving axes; it never moves the car by hand.
// In the city it takes requests, drives along the streets to the passenger and the destination,
// and cancels when a trip cannot be placed or it is stuck for long. On the snake track it threads
// the sticks' gates, swerves round the crates, and ends the demo a few seconds after the game over.
class Autopilot {
public:
    using RouteFinder = std::function<std::vector<Vector3>(Vector3 from, float fromHeading, Vector3 to)>;

    // Finds a street route between two points; without one the autopilot drives straight at targets.
    void SetRouteFinder(RouteFinder finder) { m_routeFinder = std::move(finder); }
    // One frame of play, before the engine's frame.
    void Drive(Engine& engine);
    // An advert card is up: close it when it lets us, watch rewarded videos to the end.
    void HandleAdvert();
    bool finished() const { return m_finished; }
    void FillReport(nlohmann::ordered_json& report) const;
    // The route being driven now (the minimap draws it).
    const std::vector<Vector3>& route() const { return m_follower.route(); }
    bool hasTarget() const { return m_hasTarget; }
    Vector3 target() const { return m_target; }

private:
    enum class Intent { None, Passenger, Destination, DistrictStop };

    void PlayTaxi(Engine& engine);
    void PlaySnake(Engine& engine);
    bool CloseInformationPanel(Controller& hub);
    bool WatchVideoOffer(Controller& hub);
    // The nearest stop of a district not bought yet whose price the coins cover, or nullptr.
    TriggerforSTOP* AffordableStop(Engine& engine, Controller& hub, Vector3 carPosition);
    bool PressIfOffered(Button* button);
    void DriveTo(Vector3 carPosition, Vector3 carForward, float speedKmh, Vector3 target, float speedCapKmh = 1e9f);
    // The speed the traffic allows: slower behind a traffic vehicle ahead, a stop before a light
    // that is not green. A car kept waiting long behind traffic that does not move goes on.
    float TrafficSpeedCap(Engine& engine, const Transform& car, float speedKmh);
    float CapBehindTraffic(Vector3 front, Vector3 forward, float speedKmh, double now);
    float CapBeforeLight(Vector3 front, Vector3 forward, float metresPerSecond);
    void SetControls(const DriveCommand& command);
    void ReleaseControls();
    bool UpdateStuck(float speedKmh, float vertical);

    RouteFinder m_routeFinder;
    RouteFollower m_follower;
    Intent m_intent = Intent::None;
    Vector3 m_target;
    bool m_hasTarget = false;
    double m_intentSince = 0;
    double m_lastReroute = 0;
    double m_slowSince = -1;
    double m_reverseUntil = -1;
    double m_idleSince = -1;
    float m_reverseSteer = 0;
    bool m_finished = false;
    double m_gameOverAt = -1;
    int m_cancels = 0;
    int m_reroutes = 0;
    int m_unstucks = 0;
    int m_advertsClosed = 0;
    int m_videosWatched = 0;
    Ref<TriggerforSTOP> m_stop;
    double m_stopsChecked = -1e9;
    int m_districtsBought = 0;
    std::vector<Ref<NxTrafficLghtCtrl>> m_lights;
    double m_lightsFoundAt = -1e9;
    double m_heldByTrafficSince = -1;
    double m_ignoreTrafficUntil = -1;
    bool m_heldByTraffic = false;
    bool m_heldAtLight = false;
    int m_trafficWaits = 0;
    int m_lightWaits = 0;
};

} // namespace kerbside
