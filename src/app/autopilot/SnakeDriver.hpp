#pragma once

#include "scenes/SnakeRacingLine.hpp"

namespace kerbside {

class Engine;

// The autopilot on the snake track: it follows the racing line through the sticks' gates and round
// the crates at a steady speed for a fixed number of sticks, then pulls over and lets the clock
// run out, so a demo always ends by the game's own rule; the game-over panel then stays up a while.
class SnakeDriver {
  public:
    static constexpr float kCruiseKmh = 70;
    static constexpr int kDemoSticks = 20;
    static constexpr double kDemoLinger = 4;
    // The point aimed at lies this far along the racing line, further the faster the car goes.
    static constexpr float kAimAheadMetres = 8;
    static constexpr float kAimAheadPerKmh = 0.15f;
    // Degrees off the aim that take full lock.
    static constexpr float kFullLockDegrees = 12;
    // Slower than this the pulled-over car counts as stopped and holds the handbrake.
    static constexpr float kStoppedKmh = 1;

    // One frame of the snake run in play.
    void Drive(Engine& engine);
    bool finished() const { return m_finished; }

  private:
    SnakeRacingLine m_racingLine;
    double m_gameOverAt = -1;
    bool m_finished = false;
};

} // namespace kerbside
