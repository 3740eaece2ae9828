// Frame times of whole headless snake runs (scene 3, the autopilot driving, seed 1), as the run
// report measures them: each iteration plays one run from the scene's load to the autopilot's end
// after the game over, timing every frame. The counters give the median, the 99th percentile and
// the longest frame over all runs, and the median of the frames in which a track piece was built.
//   build/release/bench/SnakeFrameBench
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/FrameTimeHistogram.hpp"
#include "app/autopilot/Autopilot.hpp"
#include "core/AdvertCard.hpp"
#include "core/Engine.hpp"
#include "core/EventLog.hpp"
#include "core/Log.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/Random.hpp"
#include "physics/Physics.hpp"
#include "scenes/GameScenes.hpp"
#include "services/OperatorSettings.hpp"

namespace kerbside {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kSnakeScene = 3;
// A run ends at its game over well before this; the cap only keeps a broken run from going on.
constexpr int kMostFrames = 300 * 60;

struct SnakeRun {
    MemorySettingsStore store;
    std::unique_ptr<Engine> engine;
    Autopilot autopilot;

    SnakeRun() {
        Log::SetQuiet(true);
        SettingsStore::Install(&store);
        std::string error;
        OperatorSettings::Load(GameScenes::DefaultOperatorSettingsPath(), error);
        Random::Seed(1);
        GameScenes::RegisterAll();
        engine = std::make_unique<Engine>();
        Physics::Install(*engine);
        engine->LoadSceneNow(kSnakeScene);
    }
    ~SnakeRun() {
        engine.reset();
        SettingsStore::Install(nullptr);
    }
    // One frame as the headless game plays it: the world waits while an advert card is up.
    void Step() {
        if (AdvertCard::showing()) {
            AdvertCard::Advance(kFrame);
            autopilot.HandleAdvert();
            return;
        }
        autopilot.Drive(*engine);
        engine->Frame(kFrame);
    }
};

void SnakeRunFrames(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    FrameTimeHistogram frames, pieceFrames;
    for (auto _ : state) {
        SnakeRun run;
        long long pieces = 0;
        const int sink = EventLog::AddSink([&pieces](const EventLog::Event& e) {
            if (e.name == "track_piece")
                ++pieces;
        });
        for (int i = 0; i < kMostFrames && !run.autopilot.finished(); ++i) {
            const long long before = pieces;
            const Clock::time_point start = Clock::now();
            run.Step();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            frames.Record(ms);
            if (pieces != before)
                pieceFrames.Record(ms);
        }
        EventLog::RemoveSink(sink);
    }
    const double median = frames.Percentile(50);
    state.counters["frames"] = static_cast<double>(frames.count());
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = frames.Percentile(99);
    state.counters["max_ms"] = frames.Percentile(100);
    state.counters["p99_over_median"] = median > 0 ? frames.Percentile(99) / median : 0;
    state.counters["max_over_median"] = median > 0 ? frames.Percentile(100) / median : 0;
    state.counters["piece_frames"] = static_cast<double>(pieceFrames.count());
    state.counters["piece_frame_median_ms"] = pieceFrames.Percentile(50);
}
BENCHMARK(SnakeRunFrames)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
} // namespace kerbside

BENCHMARK_MAIN();
