#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ProcessRunner.hpp"
#include "support/TempDir.hpp"

namespace kerbside {
namespace {

const std::string kExecutable = KERBSIDE_EXECUTABLE;

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string text; std::getline(in, text);)
        lines.push_back(nlohmann::json::parse(text));
    return lines;
}

double Wrap180(double degrees) {
    return std::remainder(degrees, 360.0);
}

// The autopilot's first trip of seed 1 starts with a right turn out of the start street.
TEST(Trace, HeadlessRunTracesTheCarCameraTargetAndArrowEveryTenthOfASecond) {
    TempDir dir;
    auto trace = dir.Path() / "trace.jsonl";
    test::ProcessResult r = test::RunProcess(
        kExecutable, {"--headless", "--scene", "1", "--autopilot", "--seed", "1", "--seconds", "12",
                      "--trace", trace.string(), "--store", (dir.Path() / "s.sqlite3").string()});
    ASSERT_EQ(r.exitCode, 0) << r.standardError;
    std::vector<nlohmann::json> lines = ReadLines(trace);
    ASSERT_EQ(lines.size(), 121u) << "0 s to 12 s, every 0.1 s";

    double rightTurn = 0;
    bool sawTarget = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const nlohmann::json& line = lines[i];
        SCOPED_TRACE(line.dump());
        EXPECT_NEAR(line["t"].get<double>(), 0.1 * static_cast<double>(i), 1e-6);
        const nlohmann::json& car = line["car"];
        ASSERT_TRUE(car.is_object());
        ASSERT_EQ(car["position"].size(), 3u);
        ASSERT_EQ(line["camera"]["position"].size(), 3u);
        EXPECT_LT(line["stuck_s"].get<double>(), 1.5)
            << "the autopilot's car is never stuck here, only starting";
        double steer = car["steer"].get<double>();
        EXPECT_GE(steer, -1);
        EXPECT_LE(steer, 1);
        EXPECT_TRUE(car["speed_kmh"].is_number());
        ASSERT_TRUE(line.contains("target"));
        sawTarget = sawTarget || line["target"].is_object();
        double heading = car["heading"].get<double>();
        double arrow = line["minimap_arrow"].get<double>();
        EXPECT_GE(arrow, 0);
        EXPECT_LT(arrow, 360);
        EXPECT_NEAR(Wrap180(arrow - heading), 0, 0.02) << "the map is north-up: the arrow is the heading";
        if (i == 0)
            continue;
        const nlohmann::json& before = lines[i - 1];
        double turn = Wrap180(heading - before["car"]["heading"].get<double>());
        double arrowTurn = Wrap180(arrow - before["minimap_arrow"].get<double>());
        EXPECT_NEAR(arrowTurn, turn, 0.05) << "the arrow turns with the car, the same way";
        // Turning right: steering right, the heading growing, the arrow going clockwise.
        if (turn > 0.5 && before["car"]["steer"].get<double>() > 0.05)
            rightTurn += arrowTurn;
    }
    EXPECT_TRUE(sawTarget);
    EXPECT_GT(rightTurn, 60) << "the first trip turns right; the arrow must go clockwise with it";
}

TEST(Trace, AnUnwritableTraceFileIsOneLineAndExitCodeTwo) {
    TempDir dir;
    test::ProcessResult r =
        test::RunProcess(kExecutable, {"--headless", "--scene", "1", "--frames", "2", "--trace",
                                       (dir.Path() / "no" / "such" / "folder" / "t.jsonl").string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.standardError.find('\n'), r.standardError.size() - 1) << r.standardError;
}

} // namespace
} // namespace kerbside
