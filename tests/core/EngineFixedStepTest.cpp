/*
 * Checks how the engine turns frame times of varying length into fixed steps of 0.02 s. A physics
 * system and a watcher component both note the delta they are given, so one run can compare the
 * engine's own step count with what physics and FixedUpdate received. The remaining tests cover
 * the cap on steps in one frame, scaled against unscaled time, and bad input.
 */
#include "core/Engine.hpp"

#include "RuntimeFixture.hpp"
#include "core/PhysicsSystem.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kerbside {
namespace {

// Records the length of each step instead of simulating. The engine owns this object, but the list
// belongs to the test and has to stay alive for as long as frames are run.
class CountingPhysics : public PhysicsSystem {
  public:
    explicit CountingPhysics(std::vector<float>& steps) : m_steps(&steps) {}
    void Step(float fixedDeltaTime) override { m_steps->push_back(fixedDeltaTime); }

  private:
    std::vector<float>* m_steps;
};

// Notes the frame time every physics step sees.
class StepWatcher : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kFixedUpdate | FrameHooks::kUpdate;
    std::vector<float> fixedDeltas, frameDeltas;
    void FixedUpdate() override { fixedDeltas.push_back(Time::deltaTime()); }
    void Update() override { frameDeltas.push_back(Time::deltaTime()); }
};

struct StepCase {
    const char* name;
    std::vector<double> frameTimes; // repeated
    int frames;
    float timeScale;
    // Whole steps that fit into the scaled time, short of the cap: 10 frames of 0.02 s at scale
    // 0.5 make 0.1 s, so 5.
    int expectedSteps;
    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
};

using Clocks = RuntimeFixture;

class FixedStep : public RuntimeFixture, public testing::WithParamInterface<StepCase> {};

TEST_P(FixedStep, RunsOneStepPerFiftiethOfASecondOfScaledTime) {
    const StepCase& c = GetParam();
    std::vector<float> physicsSteps;
    engine.SetPhysics(std::make_unique<CountingPhysics>(physicsSteps));
    StepWatcher& watcher = engine.CreateObject("watcher").AddComponent<StepWatcher>();
    Time::SetTimeScale(c.timeScale);
    for (int i = 0; i < c.frames; ++i)
        engine.Frame(c.frameTimes[i % c.frameTimes.size()]);
    EXPECT_EQ(engine.physicsSteps(), static_cast<std::uint64_t>(c.expectedSteps));
    EXPECT_EQ(physicsSteps.size(), static_cast<size_t>(c.expectedSteps));
    EXPECT_EQ(watcher.fixedDeltas.size(), static_cast<size_t>(c.expectedSteps));
    for (float d : physicsSteps)
        EXPECT_FLOAT_EQ(d, 0.02f);
    for (float d : watcher.fixedDeltas)
        EXPECT_FLOAT_EQ(d, 0.02f);
    EXPECT_NEAR(Time::fixedTime(), 0.02 * c.expectedSteps, 1e-4);
}

// The hundredths add up to 0.05 s, which is 2 steps with 0.01 s left waiting. The irregular times
// sum to 0.08 s and are gone through twice, for 8 steps. Without the cap the 0.5 s frame would
// take 25.
INSTANTIATE_TEST_SUITE_P(
    Frames, FixedStep,
    testing::Values(StepCase{"sixtieths_for_a_second", {1.0 / 60}, 60, 1, 50},
                    StepCase{"fiftieths", {0.02}, 10, 1, 10},
                    StepCase{"one_frame_of_three_steps", {0.06}, 1, 1, 3},
                    StepCase{"hundredths", {0.01}, 5, 1, 2},
                    StepCase{"irregular", {0.013, 0.027, 0.031, 0.009}, 8, 1, 8},
                    StepCase{"half_speed", {0.02}, 10, 0.5f, 5}, StepCase{"double_speed", {0.02}, 10, 2, 20},
                    StepCase{"paused", {1.0 / 60}, 120, 0, 0},
                    StepCase{"one_long_frame_is_capped", {0.5}, 1, 1, Engine::kMaxFixedStepsPerFrame}),
    [](const testing::TestParamInfo<StepCase>& param) { return std::string(param.param.name); });

TEST_F(Clocks, AfterACappedFrameTheWorldDoesNotCatchUp) {
    // Two seconds are worth 100 steps. What the cap cuts off is dropped, so the next frame adds a
    // single step instead of working off a backlog.
    engine.Frame(2.0);
    EXPECT_EQ(engine.physicsSteps(), static_cast<std::uint64_t>(Engine::kMaxFixedStepsPerFrame));
    engine.Frame(0.02);
    EXPECT_EQ(engine.physicsSteps(), static_cast<std::uint64_t>(Engine::kMaxFixedStepsPerFrame + 1));
}

TEST_F(Clocks, UpdateSeesTheFrameTimeAndFixedUpdateTheStep) {
    StepWatcher& watcher = engine.CreateObject("watcher").AddComponent<StepWatcher>();
    Time::SetTimeScale(0.5f);
    engine.Frame(0.08);
    // 0.08 s at half speed is 0.04 s of game time, or two steps. What deltaTime() returns depends
    // on the hook that asks.
    EXPECT_EQ(watcher.frameDeltas, std::vector<float>{0.04f});
    EXPECT_EQ(watcher.fixedDeltas, (std::vector<float>{0.02f, 0.02f}));
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.08f);
    EXPECT_NEAR(Time::timeAsDouble(), 0.04, 1e-12);
    EXPECT_NEAR(Time::unscaledTimeAsDouble(), 0.08, 1e-12);
}

TEST_F(Clocks, ABadFrameTimeCountsAsNoTime) {
    // Negative, NaN and infinite times advance no clock but still count as frames. A NaN added to
    // the clock would stay in every later sum.
    engine.Frame(-1);
    engine.Frame(NAN);
    engine.Frame(INFINITY);
    EXPECT_EQ(Time::timeAsDouble(), 0);
    EXPECT_EQ(engine.physicsSteps(), 0u);
    EXPECT_EQ(Time::frameCount(), 3);
}

TEST_F(Clocks, ABadTimeScaleMeansPaused) {
    for (float scale : {-1.f, NAN, INFINITY}) {
        Time::SetTimeScale(scale);
        EXPECT_EQ(Time::timeScale(), 0.f) << scale;
    }
}

} // namespace
} // namespace kerbside
