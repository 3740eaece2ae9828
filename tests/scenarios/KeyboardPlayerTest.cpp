#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ProcessRunner.hpp"
#include "support/TempDir.hpp"

namespace kerbside {
namespace {

const std::string kExecutable = KERBSIDE_EXECUTABLE;

int CountDeliveries(const std::filesystem::path& events) {
    std::ifstream in(events);
    int deliveries = 0;
    for (std::string line; std::getline(in, line);)
        if (nlohmann::json::parse(line).value("event", "") == "delivery")
            ++deliveries;
    return deliveries;
}

class KeyboardPlayer : public testing::TestWithParam<int> {};

// The keyboard player model plays ten minutes of the first city with the four driving keys only,
// from what the HUD shows: it delivers trips steadily and never pushes against something for
// long without getting out.
TEST_P(KeyboardPlayer, DeliversFourTripsInTenMinutesAndIsNeverStuckLong) {
    TempDir dir;
    const std::string seed = std::to_string(GetParam());
    test::ProcessResult run = test::RunProcess(
        kExecutable, {"--headless", "--scene", "1", "--autopilot", "keys", "--seconds", "600", "--seed", seed,
                      "--store", (dir / "store.sqlite3").string(), "--events",
                      (dir / "events.jsonl").string(), "--report", (dir / "report.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    std::ifstream reportFile(dir / "report.json");
    const nlohmann::json report = nlohmann::json::parse(reportFile);
    EXPECT_GE(CountDeliveries(dir / "events.jsonl"), 4);
    ASSERT_TRUE(report["autopilot"].contains("longest_stuck_s"));
    EXPECT_LE(report["autopilot"]["longest_stuck_s"].get<double>(), 3.0);
}

INSTANTIATE_TEST_SUITE_P(SceneOneSeeds, KeyboardPlayer, testing::Values(1, 2, 3, 4, 5));

} // namespace
} // namespace kerbside
