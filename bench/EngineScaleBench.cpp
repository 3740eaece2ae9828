// How the cost of a frame grows with the scene. Idle components (components that override no
// frame hook, on objects of their own) cost nothing a frame however many there are: the frame with
// 1,000 active Update components stays flat from 1,000 to 50,000 idle ones. Standing boxes with
// colliders are not looked at by the engine's step either, nor by Bullet's step, which walks only
// what can move: IdleColliders stays flat in the number of standing boxes too. Active
// Update components cost what their Updates do: the frame grows linearly with their number.
#include "core/Engine.hpp"
#include "core/Log.hpp"
#include "core/Time.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Physics.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace kerbside {
namespace {

constexpr int kActive = 1000;
constexpr double kFrame = 1.0 / 60;

// Counts its frames: the least work an Update can do.
class Ticker : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    static inline long long ticks = 0;
    void Update() override { ++ticks; }
};

// A standing box of the city: a collider and a component that overrides nothing.
void AddIdleBox(Engine& engine, int i) {
    SceneObject& box = engine.CreateObject("box " + std::to_string(i));
    box.transform().SetPosition({static_cast<float>(i % 200) * 3, 0, static_cast<float>(i / 200) * 3});
    box.AddComponent<BoxCollider>();
    box.AddComponent<Component>();
}

void AddTickers(Engine& engine, int count) {
    for (int i = 0; i < count; ++i)
        engine.CreateObject("ticker " + std::to_string(i)).AddComponent<Ticker>();
}

void RunFrames(benchmark::State& state, Engine& engine, int active) {
    for (int i = 0; i < 3; ++i)
        engine.Frame(kFrame); // every Start and first sync out of the way
    const long long ticksBefore = Ticker::ticks;
    for (auto _ : state)
        engine.Frame(kFrame);
    // Shows that every active component really ran on every frame that was timed.
    state.counters["updates_per_frame"] =
        static_cast<double>(Ticker::ticks - ticksBefore) / static_cast<double>(state.iterations());
    state.counters["active"] = active;
}

// 1,000 active components among a growing number of idle ones.
void IdleComponents(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    Physics::Install(engine);
    const int idle = static_cast<int>(state.range(0));
    for (int i = 0; i < idle; ++i)
        engine.CreateObject("idle " + std::to_string(i)).AddComponent<Component>();
    AddTickers(engine, kActive);
    state.SetComplexityN(idle);
    RunFrames(state, engine, kActive);
}

// The same with standing boxes (each one a collider and an idle component) as the idle ones.
void IdleColliders(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    Physics::Install(engine);
    const int idle = static_cast<int>(state.range(0));
    for (int i = 0; i < idle / 2; ++i)
        AddIdleBox(engine, i);
    AddTickers(engine, kActive);
    state.SetComplexityN(idle);
    RunFrames(state, engine, kActive);
}

// A growing number of active Update components.
void ActiveUpdates(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    Physics::Install(engine);
    const int active = static_cast<int>(state.range(0));
    AddTickers(engine, active);
    state.SetComplexityN(active);
    RunFrames(state, engine, active);
}

BENCHMARK(IdleComponents)
    ->ArgName("idle")
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(25000)
    ->Arg(50000)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(IdleColliders)
    ->ArgName("idle")
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(25000)
    ->Arg(50000)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ActiveUpdates)
    ->ArgName("active")
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(25000)
    ->Arg(50000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kerbside

BENCHMARK_MAIN();
