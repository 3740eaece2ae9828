#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/ProcessRunner.hpp"
#include "support/TempDir.hpp"

namespace kerbside {
namespace {

const std::string kExecutable = KERBSIDE_EXECUTABLE;

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

TEST(Executable, BadArgumentsExitWithCodeTwoAndOneLine) {
    TempDir dir;
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--scene", "42", "--headless"},
        {"--headless", "--config", (dir.Path() / "missing.json").string()},
        {"--frames"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        test::ProcessResult r = test::RunProcess(kExecutable, args);
        EXPECT_EQ(r.exitCode, 2);
        ASSERT_FALSE(r.standardError.empty());
        EXPECT_EQ(r.standardError.find('\n'), r.standardError.size() - 1) << r.standardError;
    }
}

TEST(Executable, HeadlessRunWritesASensibleReport) {
    TempDir dir;
    auto report = dir.Path() / "r.json";
    auto store = dir.Path() / "s.sqlite3";
    test::ProcessResult r = test::RunProcess(
        kExecutable, {"--headless", "--scene", "1", "--seconds", "5", "--report", report.string(), "--store", store.string()});
    ASSERT_EQ(r.exitCode, 0) << r.standardError;
    nlohmann::json j = ReadJson(report);
    EXPECT_EQ(j["frames"], 300);
    EXPECT_NEAR(j["game_seconds"].get<double>(), 5.0, 1e-6);
    EXPECT_EQ(j["physics_steps"], 250);
    EXPECT_EQ(j["scene"], 1);
    EXPECT_GT(j["wall_seconds"].get<double>(), 0);
    EXPECT_GE(j["frame_ms"]["p99"].get<double>(), j["frame_ms"]["median"].get<double>());
}

TEST(Executable, AHeadlessRunWithTrafficReportsTheLongestStandstill) {
    TempDir dir;
    auto report = dir.Path() / "r.json";
    auto store = dir.Path() / "s.sqlite3";
    test::ProcessResult r =
        test::RunProcess(kExecutable, {"--headless", "--scene", "2", "--autopilot", "--seconds", "30", "--seed", "4",
                                       "--report", report.string(), "--store", store.string()});
    ASSERT_EQ(r.exitCode, 0) << r.standardError;
    nlohmann::json traffic = ReadJson(report)["traffic"];
    ASSERT_TRUE(traffic["longest_standstill_s"].is_number()) << traffic.dump();
    EXPECT_GE(traffic["longest_standstill_s"].get<double>(), 0);
    EXPECT_LT(traffic["longest_standstill_s"].get<double>(), 15);
    ASSERT_TRUE(traffic["deadlocks_broken"].is_number_integer()) << traffic.dump();
}

} // namespace
} // namespace kerbside
