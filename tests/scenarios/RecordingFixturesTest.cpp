#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/ProcessRunner.hpp"
#include "support/TempDir.hpp"

namespace kerbside {
namespace {

const std::string kExecutable = KERBSIDE_EXECUTABLE;
const std::filesystem::path kRecordings = std::filesystem::path(KERBSIDE_TEST_DATA_DIR) / "recordings";

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// What a replay reached, summed up as scripts/record-hand-play writes it beside the recording.
nlohmann::json Summary(const std::filesystem::path& events, const std::filesystem::path& report) {
    nlohmann::json names = nlohmann::json::array();
    int deliveries = 0, pickups = 0, sticks = 0;
    std::ifstream in(events);
    for (std::string line; std::getline(in, line);) {
        // Each comparison below adds 0 or 1 to its count. Every name also goes into the list in
        // file order, so two events that swap places fail the test even when the counts agree.
        std::string name = nlohmann::json::parse(line)["event"];
        deliveries += name == "delivery";
        pickups += name == "pickup";
        sticks += name == "snake_pickup";
        names.push_back(name);
    }
    return {{"deliveries", deliveries},
            {"pickups", pickups},
            {"sticks", sticks},
            {"coins", ReadJson(report)["coins"]},
            {"events", names}};
}

// A missing folder gives an empty list instead of an exception. The summaries are passed over
// because "a.expected.json" has the extension ".json". Sorting gives a stable order, which
// directory iteration does not promise.
std::vector<std::filesystem::path> Recordings() {
    std::vector<std::filesystem::path> found;
    if (std::filesystem::is_directory(kRecordings))
        for (const auto& entry : std::filesystem::directory_iterator(kRecordings))
            if (entry.path().extension() == ".jsonl")
                found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// Hand-played games kept as fixtures replay to what they reached when they were played. When a
// change to driving makes one diverge, it is played again (scripts/record-hand-play), not edited.
TEST(RecordedHandPlay, EveryRecordingReplaysToTheEventsItReached) {
    std::vector<std::filesystem::path> recordings = Recordings();
    // Without this check an empty folder would pass, as the loop would have nothing to compare.
    ASSERT_FALSE(recordings.empty()) << "no recordings in " << kRecordings;
    for (const auto& recording : recordings) {
        SCOPED_TRACE(recording.filename().string());
        auto expectedPath = recording;
        // Only the last extension is replaced: "a.jsonl" becomes "a.expected.json".
        expectedPath.replace_extension(".expected.json");
        ASSERT_TRUE(std::filesystem::exists(expectedPath))
            << "each recording has its expected events beside it";
        TempDir dir;
        test::ProcessResult r = test::RunProcess(kExecutable, {"--headless", "--replay", recording.string(),
                                                               "--events", (dir / "events.jsonl").string(),
                                                               "--report", (dir / "report.json").string()});
        ASSERT_EQ(r.exitCode, 0) << r.standardError;
        nlohmann::json expected = ReadJson(expectedPath),
                       reached = Summary(dir / "events.jsonl", dir / "report.json");
        // Comparing key by key makes a failure name the part that diverged.
        for (const char* key : {"deliveries", "pickups", "sticks", "coins", "events"}) {
            SCOPED_TRACE(key);
            EXPECT_EQ(reached[key], expected[key]);
        }
    }
}

// The time of the nth event of that name, or -1.
double TimeOf(const std::filesystem::path& events, const std::string& name, int nth) {
    int seen = 0;
    std::ifstream in(events);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (event["event"] == name && ++seen == nth)
            return event["t"].get<double>();
    }
    return -1;
}

// Whether a recording's input is fingers alone: no key, pad button or stick moved the car.
bool FingersAlone(const std::filesystem::path& recording) {
    std::ifstream in(recording);
    std::string line;
    std::getline(in, line); // the header
    for (; std::getline(in, line);) {
        const nlohmann::json frame = nlohmann::json::parse(line);
        if (!frame.is_array() || frame.size() < 2 || !frame[1].is_object())
            continue;
        const nlohmann::json& changes = frame[1];
        if (changes.contains("down"))
            return false;
        if (changes.contains("axes"))
            for (const char* axis : {"Vertical", "Horizontal", "Steer Keys"})
                if (changes["axes"].value(axis, 0.0) != 0.0)
                    return false;
    }
    return true;
}

// The hand-played proofs among the fixtures: three whole trips in the city, keyboard only, within
// ten minutes of game time; a snake run past at least three sticks; and a trip in the city by
// fingers alone within five minutes. Each replays to its goal.
TEST(RecordedHandPlay, TheProofsReplayToTheirGoals) {
    struct Goal {
        const char* name;
        const char* count;
        int atLeast;
    };
    const Goal goals[] = {{"city-three-trips", "deliveries", 3},
                          {"snake-run", "sticks", 3},
                          {"city-touch-trip", "deliveries", 1}};
    for (const Goal& goal : goals) {
        SCOPED_TRACE(goal.name);
        const auto recording = kRecordings / (std::string(goal.name) + ".jsonl");
        ASSERT_TRUE(std::filesystem::exists(recording)) << "the proof is kept as a fixture";
        TempDir dir;
        test::ProcessResult r = test::RunProcess(kExecutable, {"--headless", "--replay", recording.string(),
                                                               "--events", (dir / "events.jsonl").string(),
                                                               "--report", (dir / "report.json").string()});
        ASSERT_EQ(r.exitCode, 0) << r.standardError;
        const nlohmann::json reached = Summary(dir / "events.jsonl", dir / "report.json");
        EXPECT_GE(reached[goal.count].get<int>(), goal.atLeast);
        if (std::string(goal.name) == "city-three-trips") {
            // The third delivery within ten minutes of game time.
            const double third = TimeOf(dir / "events.jsonl", "delivery", 3);
            EXPECT_GT(third, 0);
            EXPECT_LE(third, 600);
        }
        if (std::string(goal.name) == "city-touch-trip") {
            const double first = TimeOf(dir / "events.jsonl", "delivery", 1);
            EXPECT_GT(first, 0);
            EXPECT_LE(first, 300);
            EXPECT_TRUE(FingersAlone(recording));
        }
    }
}

} // namespace
} // namespace kerbside
