#pragma once

namespace kerbside {

class Engine;

// The game clocks. Clocks are kept in double precision so that long sums of frame times do not
// drift and shift waits by a frame; the game reads frame times as 32-bit floats.
class Time {
  public:
    // Scaled frame time; inside a physics step it is the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    // Frame time smoothed over recent frames.
    static float smoothDeltaTime();
    static float fixedDeltaTime() { return static_cast<float>(kFixedStep); }
    static float time() { return static_cast<float>(timeAsDouble()); }
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static float unscaledTime() { return static_cast<float>(unscaledTimeAsDouble()); }
    static float fixedTime();
    static float timeScale();
    // 0 pauses the game: no physics step runs and no scaled wait ends.
    static void SetTimeScale(float scale);
    static long long frameCount();
    static bool inFixedTimeStep();

    static constexpr double kFixedStep = 0.02;

  private:
    friend class Engine;
    struct State {
        double time = 0, unscaledTime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0;
        float timeScale = 1;
        long long frameCount = 0;
        bool inFixedStep = false;
    };
    static State& state();
};

} // namespace kerbside
