#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/ProcessRunner.hpp"
#include "support/TempDir.hpp"

namespace kerbside {
namespace {

const std::string kExecutable = KERBSIDE_EXECUTABLE;

// Ten minutes of the city with traffic, the autopilot driving the taxi: no traffic vehicle stands
// still for longer than this unless a red light or the player's car holds it (or the queue before
// either). Wedged against a post or a tree, it backs off or leaves play well within it.
constexpr double kLongestStandstill = 10;

class TrafficOverTenMinutes : public testing::TestWithParam<int> {};

TEST_P(TrafficOverTenMinutes, NoVehicleStandsStillForLongWithNothingToWaitFor) {
    TempDir dir;
    const auto report = dir.Path() / "r.json";
    const auto store = dir.Path() / "s.sqlite3";
    test::ProcessResult r = test::RunProcess(
        kExecutable, {"--headless", "--scene", "2", "--autopilot", "--seconds", "600", "--seed",
                      std::to_string(GetParam()), "--report", report.string(), "--store", store.string()});
    ASSERT_EQ(r.exitCode, 0) << r.standardError;
    std::ifstream in(report);
    const nlohmann::json traffic = nlohmann::json::parse(in)["traffic"];
    EXPECT_GT(traffic["spawned"].get<int>(), 50) << "there was traffic";
    EXPECT_LT(traffic["longest_standstill_s"].get<double>(), kLongestStandstill) << traffic.dump();
}

INSTANTIATE_TEST_SUITE_P(Seeds, TrafficOverTenMinutes, testing::Range(1, 13),
                         [](const testing::TestParamInfo<int>& seed) {
                             return "Seed" + std::to_string(seed.param);
                         });

} // namespace
} // namespace kerbside
