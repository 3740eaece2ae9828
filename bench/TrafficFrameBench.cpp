// One headless frame of the city with traffic (scene 2) with 10 and with 100 traffic vehicles in
// play, against the physics step of the very same scene and vehicles measured in the same run.
// The taxi stands parked in the park in the middle of the centre, so that the whole centre lies
// within the traffic's reach; the pool is filled by the game's own spawn cycle first.
//   build/<release>/bench/TrafficFrameBench
#include <benchmark/benchmark.h>

#include "BareBulletCars.hpp"

#include <chrono>
#include <memory>

#include "core/Engine.hpp"
#include "core/Log.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/Random.hpp"
#include "hub/Controller.hpp"
#include "physics/Physics.hpp"
#include "physics/Rigidbody.hpp"
#include "scenes/GameScenes.hpp"
#include "scenes/TrafficBuilder.hpp"
#include "services/OperatorSettings.hpp"
#include "traffic/TrafficSpawner.hpp"

namespace kerbside {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr float kStep = 0.02f;
constexpr Vector3 kParkedTaxi{731, 0.6f, 190};
constexpr double kMostWarmUpSeconds = 240;

struct TrafficCity {
    MemorySettingsStore store;
    std::unique_ptr<Engine> engine;
    TrafficSpawner* manager = nullptr;

    explicit TrafficCity(int vehicles) {
        Log::SetQuiet(true);
        SettingsStore::Install(&store);
        std::string error;
        OperatorSettings::Load(GameScenes::DefaultOperatorSettingsPath(), error);
        Random::Seed(1);
        GameScenes::RegisterAll();
        const TrafficBuilder::Settings saved = TrafficBuilder::Defaults();
        TrafficBuilder::Defaults().maxAllowedVehicles = vehicles;
        engine = std::make_unique<Engine>();
        Physics::Install(*engine);
        engine->LoadSceneNow(2);
        TrafficBuilder::Defaults() = saved;
        manager = engine->FindComponent<TrafficSpawner>();
        engine->Frame(kFrame);
        if (Controller::I && Controller::I->rb) {
            Controller::I->rb->gameObject().transform().SetPosition(kParkedTaxi);
            Controller::I->rb->SetVelocity({});
        }
        // Until nearly the whole pool is in play (the spawn cycle slows as the pool fills).
        for (int frame = 0; frame < kMostWarmUpSeconds * 60; ++frame) {
            engine->Frame(kFrame);
            if (frame > 600 && InPlay() * 20 >= vehicles * 19)
                break;
        }
    }
    ~TrafficCity() {
        engine.reset();
        SettingsStore::Install(nullptr);
    }
    int InPlay() const { return manager ? manager->VehiclesInPlay() : 0; }
};

void ReportInPlay(benchmark::State& state, const TrafficCity& city, double sum, long long samples) {
    state.counters["in_play"] = samples > 0 ? sum / static_cast<double>(samples) : city.InPlay();
}

void TrafficFrame(benchmark::State& state) {
    TrafficCity city(static_cast<int>(state.range(0)));
    double inPlay = 0;
    long long samples = 0;
    for (auto _ : state) {
        city.engine->Frame(kFrame);
        inPlay += city.InPlay();
        ++samples;
    }
    ReportInPlay(state, city, inPlay, samples);
}
BENCHMARK(TrafficFrame)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(3);

// The physics step alone of the same scene and vehicles: bodies, wheels, triggers and contacts.
void TrafficPhysicsStep(benchmark::State& state) {
    TrafficCity city(static_cast<int>(state.range(0)));
    for (auto _ : state)
        city.engine->physics()->Step(kStep);
    ReportInPlay(state, city, 0, 0);
}
BENCHMARK(TrafficPhysicsStep)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(3);

// Both in turn in one loop, so that the ratio compares like with like: a frame (which runs a
// physics step in five frames of six) over a physics step.
void TrafficFrameOverPhysics(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    TrafficCity city(static_cast<int>(state.range(0)));
    double frameSeconds = 0, stepSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point a = Clock::now();
        city.engine->Frame(kFrame);
        const Clock::time_point b = Clock::now();
        city.engine->physics()->Step(kStep);
        const Clock::time_point c = Clock::now();
        frameSeconds += std::chrono::duration<double>(b - a).count();
        stepSeconds += std::chrono::duration<double>(c - b).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameSeconds / n * 1000;
    state.counters["physics_ms"] = stepSeconds / n * 1000;
    state.counters["ratio"] = stepSeconds > 0 ? frameSeconds / stepSeconds : 0;
    ReportInPlay(state, city, 0, 0);
}
BENCHMARK(TrafficFrameOverPhysics)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(3);

// A frame of the city with its traffic against bare Bullet stepping as many cars on a plain
// ground for the same game time (a step in five frames of six), in turn in one loop: what the
// whole game costs over the floor of its cars' physics alone.
void TrafficFrameOverBareBullet(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int vehicles = static_cast<int>(state.range(0));
    TrafficCity city(vehicles);
    bench::BareWorld bare(vehicles);
    double frameSeconds = 0, bareSeconds = 0, bareTime = 0, gameTime = 0;
    for (auto _ : state) {
        const Clock::time_point a = Clock::now();
        city.engine->Frame(kFrame);
        const Clock::time_point b = Clock::now();
        gameTime += kFrame;
        while (bareTime + kStep <= gameTime + 1e-9) {
            bare.Step();
            bareTime += kStep;
        }
        const Clock::time_point c = Clock::now();
        frameSeconds += std::chrono::duration<double>(b - a).count();
        bareSeconds += std::chrono::duration<double>(c - b).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameSeconds / n * 1000;
    state.counters["bare_ms"] = bareSeconds / n * 1000;
    state.counters["ratio"] = bareSeconds > 0 ? frameSeconds / bareSeconds : 0;
    ReportInPlay(state, city, 0, 0);
}
BENCHMARK(TrafficFrameOverBareBullet)->Arg(12)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
} // namespace kerbside

BENCHMARK_MAIN();
