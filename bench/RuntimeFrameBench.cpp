// The cost of one frame of the runtime with a scene's worth of objects: 1,000 scene objects, each
// with a component that moves it every frame, and 100 timed sequences that resume every frame.
#include "core/Engine.hpp"
#include "core/Log.hpp"
#include "core/Time.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace kerbside {
namespace {

constexpr int kObjects = 1000;
constexpr int kSequences = 100;
constexpr double kFrame = 1.0 / 60;

// Drifts along z: an Update that reads the clock and writes the transform, as the game's do.
class Drifter : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    void Update() override {
        Vector3 p = transform().localPosition();
        p.z += Time::deltaTime();
        transform().SetLocalPosition(p);
    }
};

// A fade-like loop: a short wait every step, so it resumes every frame.
class Pulser : public Component {
  public:
    static inline long long steps = 0;
    float level = 0;
    TimedSequence Pulse() {
        while (true) {
            ++steps;
            level += Time::deltaTime();
            if (level > 1)
                level = 0;
            co_await WaitSeconds(0.01f);
        }
    }
};

// Builds the scene: roots with chains of `depth` objects below them (depth 1 = all roots).
void BuildScene(Engine& engine, int depth) {
    std::vector<SceneObject*> objects;
    objects.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        Transform* parent = (i % depth == 0) ? nullptr : &objects.back()->transform();
        SceneObject& o = engine.CreateObject("object " + std::to_string(i), parent);
        o.AddComponent<Drifter>();
        objects.push_back(&o);
    }
    for (int i = 0; i < kSequences; ++i) {
        auto& pulser = objects[static_cast<size_t>(i * (kObjects / kSequences))]->AddComponent<Pulser>();
        pulser.StartSequence(pulser.Pulse());
    }
}

void RuntimeFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    BuildScene(engine, static_cast<int>(state.range(0)));
    engine.Frame(kFrame); // every Start out of the way
    const long long stepsBefore = Pulser::steps;
    for (auto _ : state)
        engine.Frame(kFrame);
    // Shows that every sequence really resumed on every frame that was timed.
    state.counters["sequence_steps_per_frame"] =
        static_cast<double>(Pulser::steps - stepsBefore) / static_cast<double>(state.iterations());
}

// Depth 1: a flat scene. Depth 5: objects four parents deep, as in a car with wheels and lamps.
BENCHMARK(RuntimeFrame)->ArgName("depth")->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kerbside

BENCHMARK_MAIN();
