/*
 * Runs the executable headless with the autopilot and a fixed seed, then reads back the trace, one
 * JSON object per line. Each line is checked by itself, against its neighbour or against values
 * elsewhere in the same line, such as the car's position. Sums and counts gathered on the way are
 * checked at the end, so that a trace without turns, targets or routes cannot pass.
 */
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

// Brings a difference of angles into -180 to 180, so that crossing north does not look like a
// whole turn: from 350 to 10 degrees the raw difference is -340, and this gives 20.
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
    // 120 steps of a tenth of a second, plus the line at time 0.
    ASSERT_EQ(lines.size(), 121u) << "0 s to 12 s, every 0.1 s";

    double rightTurn = 0;
    bool sawTarget = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const nlohmann::json& line = lines[i];
        SCOPED_TRACE(line.dump());
        // Compared with the index and not with the line before, so a small error in each step
        // would add up and show.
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
        // The key must be in each line, but its value need not be an object; one line with a
        // target is enough.
        sawTarget = sawTarget || line["target"].is_object();
        double heading = car["heading"].get<double>();
        double arrow = line["minimap_arrow"].get<double>();
        EXPECT_GE(arrow, 0);
        EXPECT_LT(arrow, 360);
        // Wrapped because the two may lie on either side of north: 359.99 against 0 is a
        // difference of 0.01, not 360.
        EXPECT_NEAR(Wrap180(arrow - heading), 0, 0.02) << "the map is north-up: the arrow is the heading";
        if (i == 0)
            continue;
        // The first line has nothing to be compared with, so turns are measured from the second
        // on.
        const nlohmann::json& before = lines[i - 1];
        double turn = Wrap180(heading - before["car"]["heading"].get<double>());
        double arrowTurn = Wrap180(arrow - before["minimap_arrow"].get<double>());
        EXPECT_NEAR(arrowTurn, turn, 0.05) << "the arrow turns with the car, the same way";
        // Turning right: steering right, the heading growing, the arrow going clockwise.
        if (turn > 0.5 && before["car"]["steer"].get<double>() > 0.05)
            rightTurn += arrowTurn;
    }
    EXPECT_TRUE(sawTarget);
    // Only steps that turn right with the wheel to the right are summed, so later left turns do
    // not take away from it.
    EXPECT_GT(rightTurn, 60) << "the first trip turns right; the arrow must go clockwise with it";
}

// The trace carries what the city's HUD shows, headless too: the distance, the fare once known, the
// next turn's cue and the start of the minimap's route line, which begins at the car.
TEST(Trace, EachLineCarriesWhatTheHudShows) {
    TempDir dir;
    auto trace = dir.Path() / "trace.jsonl";
    test::ProcessResult r = test::RunProcess(
        kExecutable, {"--headless", "--scene", "1", "--autopilot", "--seed", "1", "--seconds", "40",
                      "--trace", trace.string(), "--store", (dir.Path() / "s.sqlite3").string()});
    ASSERT_EQ(r.exitCode, 0) << r.standardError;
    std::vector<nlohmann::json> lines = ReadLines(trace);
    ASSERT_FALSE(lines.empty());
    // Many of the checks below apply only when a value is present; these counts make sure that it
    // often was.
    int withDistance = 0, withTurn = 0, withRoute = 0;
    for (const nlohmann::json& line : lines) {
        SCOPED_TRACE(line.dump());
        ASSERT_TRUE(line.contains("hud"));
        const nlohmann::json& hud = line["hud"];
        ASSERT_TRUE(hud.is_object()) << "the city's HUD is up all along";
        ASSERT_TRUE(hud.contains("distance_m") && hud.contains("fare") && hud.contains("turn"));
        // Holds both ways: no distance without a target, and no target without a distance.
        EXPECT_EQ(hud["distance_m"].is_number(), line["target"].is_object()) << "a distance with a target";
        EXPECT_TRUE(hud["fare"].is_null() || hud["fare"].get<int>() >= 0);
        if (hud["distance_m"].is_number())
            ++withDistance;
        if (hud["turn"].is_object()) {
            ++withTurn;
            const std::string way = hud["turn"]["dir"].get<std::string>();
            EXPECT_TRUE(way == "left" || way == "right");
            EXPECT_EQ(hud["turn"]["metres"].get<int>() % 5, 0) << "in steps of 5 m, as shown";
        }
        const nlohmann::json& route = hud["route"];
        ASSERT_TRUE(route.is_array());
        double length = 0;
        for (size_t i = 0; i < route.size(); ++i) {
            ASSERT_EQ(route[i].size(), 2u) << "[x, z] in metres";
            if (i > 0)
                length += std::hypot(route[i][0].get<double>() - route[i - 1][0].get<double>(),
                                     route[i][1].get<double>() - route[i - 1][1].get<double>());
        }
        // Added up along the line's points, bends included, with half a metre to spare.
        EXPECT_LE(length, 80.5) << "the first 80 m of the route line";
        if (!route.empty()) {
            ++withRoute;
            const nlohmann::json& car = line["car"]["position"];
            // A route point is [x, z] while a position is [x, y, z], so the route's second number
            // goes with the car's third. The height is left out.
            EXPECT_LT(std::hypot(route[0][0].get<double>() - car[0].get<double>(),
                                 route[0][1].get<double>() - car[2].get<double>()),
                      0.05)
                << "the map's line starts at the car";
        }
    }
    EXPECT_GT(withDistance, 100);
    EXPECT_GT(withRoute, 100);
    EXPECT_GT(withTurn, 5) << "the first trip's turns are cued";
}

// The folders leading to the file do not exist, so it cannot be created.
TEST(Trace, AnUnwritableTraceFileIsOneLineAndExitCodeTwo) {
    TempDir dir;
    test::ProcessResult r =
        test::RunProcess(kExecutable, {"--headless", "--scene", "1", "--frames", "2", "--trace",
                                       (dir.Path() / "no" / "such" / "folder" / "t.jsonl").string()});
    EXPECT_EQ(r.exitCode, 2);
    // The first newline is expected to be the last character, which makes the message a single
    // finished line.
    EXPECT_EQ(r.standardError.find('\n'), r.standardError.size() - 1) << r.standardError;
}

} // namespace
} // namespace kerbside
