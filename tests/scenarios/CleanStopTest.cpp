#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/recording/InputRecording.hpp"
#include "services/SqliteSettingsStore.hpp"
#include "support/ProcessRunner.hpp"
#include "support/TempDir.hpp"

namespace kerbside {
namespace {

const std::string kExecutable = KERBSIDE_EXECUTABLE;

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

long long LineCount(const std::filesystem::path& path) {
    const std::string text = Contents(path);
    return std::count(text.begin(), text.end(), '\n');
}

// Ctrl+C, a kill or a closed terminal end a run as the end of its time would: the store written, the
// report and the events finished, the recording closed by its last line, and exit code 0. Each is
// sent to the real game, headless and in a window, once it is well into its play.
TEST(CleanStop, ASignalEndsTheRunAsItsNormalEndWould) {
    const std::pair<int, const char*> signals[] = {
        {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (bool window : {false, true})
        for (const auto& [signal, name] : signals) {
            SCOPED_TRACE(std::string(name) + (window ? " in a window" : " headless"));
            TempDir dir;
            const auto store = dir / "s.sqlite3", events = dir / "e.jsonl", report = dir / "r.json",
                       trace = dir / "t.jsonl", record = dir / "rec.jsonl";
            std::vector<std::string> args = {
                "--scene",       "1",        "--store",       store.string(), "--events",
                events.string(), "--report", report.string(), "--trace",      trace.string()};
            // Headless with nothing to finish but the outputs; in a window a recording too.
            const std::vector<std::string> mode = window
                                                      ? std::vector<std::string>{"--record", record.string()}
                                                      : std::vector<std::string>{"--headless"};
            args.insert(args.end(), mode.begin(), mode.end());
            // A window's run may end while a system library's thread still holds a few bytes.
            test::RunningProcess game =
                test::StartProcess(kExecutable, args, (dir / "stderr.txt").string(),
                                   {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                    "ASAN_OPTIONS=detect_leaks=0:alloc_dealloc_mismatch=0"});
            ASSERT_GT(game.pid, 0);
            // Two seconds of play: the scene up, its first values in the store's writer.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            while (LineCount(trace) < 20 && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ASSERT_EQ(kill(game.pid, signal), 0);
            test::ProcessResult r = test::WaitForProcess(game);
            EXPECT_EQ(r.exitCode, 0) << r.standardError;

            const nlohmann::json summary = nlohmann::json::parse(Contents(report), nullptr, false);
            ASSERT_TRUE(summary.is_object()) << Contents(report);
            EXPECT_GE(summary["frames"].get<long long>(), 20);
            EXPECT_LT(summary["game_seconds"].get<double>(), 590)
                << "ended by the signal, not the safety net";
            const std::string eventText = Contents(events);
            ASSERT_FALSE(eventText.empty());
            EXPECT_EQ(eventText.back(), '\n');
            std::istringstream lines(eventText);
            for (std::string line; std::getline(lines, line);)
                EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
            std::string error;
            if (window) {
                EXPECT_TRUE(InputRecording::Load(record.string(), error)) << error;
            }
            SqliteSettingsStore saved(store);
            EXPECT_EQ(saved.GetInt("textSchet"), 1);
        }
}

} // namespace
} // namespace kerbside
