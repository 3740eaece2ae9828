// What a snake run's writes to the settings file cost the frame: each game second one key changes
// (the advert interval count) while every frame rewrites values the store already holds. "Waiting"
// makes the frame wait for the disk after each change, as every change did before the writer
// thread; "Background" leaves the change to the writer thread, as the game does now. One iteration
// is one game second of 60 frames. The file lies in the folder the benchmark runs in (a real disk,
// as the player's is), or in $KERBSIDE_BENCH_DIR.
#include "services/SqliteSettingsStore.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace kerbside {
namespace {

constexpr int kFramesPerSecond = 60;

std::filesystem::path FreshFolder() {
    const char* chosen = std::getenv("KERBSIDE_BENCH_DIR");
    std::string pattern =
        (std::filesystem::path(chosen != nullptr ? chosen : ".") / "settings-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

void PlaySnakeSeconds(benchmark::State& state, bool waitForDisk) {
    const std::filesystem::path folder = FreshFolder();
    if (folder.empty()) {
        state.SkipWithError("cannot make a folder for the settings file");
        return;
    }
    {
        SqliteSettingsStore store(folder / "settings.sqlite3");
        store.SetInt("Coin", 250);
        store.SetInt("Cord", 12);
        store.Flush();
        int second = 0;
        for (auto _ : state) {
            for (int frame = 0; frame < kFramesPerSecond; ++frame) {
                if (frame == 0) {
                    store.SetInt("ForInter", ++second % 68);
                    if (waitForDisk) {
                        store.Flush();
                    }
                }
                // Values rewritten as they stand, as rules that write every frame do.
                store.SetInt("canShowIntervalRec", 0);
                store.SetInt("Coin", store.GetInt("Coin", 10));
                benchmark::DoNotOptimize(store.GetInt("Reclam", 0));
            }
        }
        state.counters["game_s"] = benchmark::Counter(static_cast<double>(second));
    }
    std::filesystem::remove_all(folder);
}

void BM_SnakeSecondWaitingForDisk(benchmark::State& state) {
    PlaySnakeSeconds(state, true);
}
void BM_SnakeSecondBackground(benchmark::State& state) {
    PlaySnakeSeconds(state, false);
}

BENCHMARK(BM_SnakeSecondWaitingForDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnakeSecondBackground)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kerbside

BENCHMARK_MAIN();
