/*
 * Steers the car at a point along the planned racing line and works the pedal from its speed and
 * the score. The game-over panel takes precedence: once it shows, the controls are released and a
 * timer leads to the finished flag. A run must exist before Drive is called, as its pointer is
 * used unchecked.
 */
#include "app/autopilot/SnakeDriver.hpp"

#include <cmath>

#include "app/autopilot/AutopilotControls.hpp"
#include "app/autopilot/RouteFollower.hpp"
#include "core/Image.hpp"
#include "core/Mathf.hpp"
#include "core/Time.hpp"
#include "physics/Rigidbody.hpp"
#include "scenes/SnakeTrackQuery.hpp"
#include "snake/SnakeRun.hpp"

namespace kerbside {

void SnakeDriver::Drive(Engine& engine) {
    SnakeRun& run = *SnakeRun::I;
    double now = Time::timeAsDouble();
    if (run.panelGameOver && run.panelGameOver->gameObject().activeInHierarchy()) {
        AutopilotControls::Release();
        if (m_gameOverAt < 0)
            m_gameOverAt = now;
        // Counted from the first frame that saw the panel; the flag is never cleared here.
        if (now - m_gameOverAt > kDemoLinger)
            m_finished = true;
        return;
    }
    if (!run.carBody)
        return AutopilotControls::Release();
    Transform& car = run.carBody->gameObject().transform();
    Vector3 position = car.position();
    float speedKmh = run.carBody->velocity().magnitude() * Mathf::KmhPerMetrePerSecond;
    // At 70 km/h the aim lies 8 + 10.5 = 18.5 m ahead.
    Vector3 aim = SnakeTrackQuery::PointAlong(m_racingLine.Plan(engine, position),
                                              kAimAheadMetres + speedKmh * kAimAheadPerKmh);
    float angle = RouteFollower::SignedAngleOnGround(car.forward(), aim - position);
    DriveCommand command;
    command.horizontal = std::fmax(-1.f, std::fmin(1.f, angle / kFullLockDegrees));
    // With enough sticks the car brakes to walking pace or less, then swaps the pedal for the
    // handbrake so that it does not back up.
    if (run.score >= kDemoSticks) {
        command.vertical = speedKmh > kStoppedKmh ? -1.f : 0.f;
        command.handbrake = speedKmh <= kStoppedKmh;
    } else {
        command.vertical = speedKmh < kCruiseKmh ? 1.f : 0.f;
    }
    AutopilotControls::Set(command);
}

} // namespace kerbside
