#include "app/EventWriter.hpp"
#include "app/PlayLog.hpp"
#include "app/RunReport.hpp"

#include <gtest/gtest.h>

namespace kerbside {
namespace {

TEST(RunReport, PercentilesInterpolateBetweenSortedSamples) {
    EXPECT_DOUBLE_EQ(RunReport::Percentile({}, 50), 0);
    EXPECT_DOUBLE_EQ(RunReport::Percentile({5}, 99), 5);
    EXPECT_DOUBLE_EQ(RunReport::Percentile({3, 1, 2}, 50), 2);
    EXPECT_DOUBLE_EQ(RunReport::Percentile({1, 2, 3, 4}, 50), 2.5);
    EXPECT_DOUBLE_EQ(RunReport::Percentile({4, 1, 3, 2}, 100), 4);
}

TEST(RunReport, HasTheFieldsOfARun) {
    RunReport report;
    report.RecordFrame(1);
    report.RecordFrame(3);
    report.extra()["traffic"] = {{"spawned", 4}};
    int coins = 334;
    auto j = report.ToJson(120, 2.0, 0.25, 100, 1, &coins);
    EXPECT_EQ(j["frames"], 120);
    EXPECT_EQ(j["physics_steps"], 100);
    EXPECT_EQ(j["scene"], 1);
    EXPECT_EQ(j["coins"], 334);
    EXPECT_DOUBLE_EQ(j["frame_ms"]["median"].get<double>(), 2);
    EXPECT_EQ(j["traffic"]["spawned"], 4);
    EXPECT_TRUE(report.ToJson(1, 0, 0, 0, 0, nullptr)["coins"].is_null());
}

TEST(EventWriter, WritesOneJsonObjectPerEvent) {
    EventLog::Event e{"delivery", {{"length", 812}, {"reward", 324}, {"position", Vector3{1, 2, 3}}, {"shown", true}}};
    std::string line = EventWriter::ToJsonLine(e, 41.52, 2491);
    EXPECT_EQ(line, R"({"t":41.52,"frame":2491,"event":"delivery","length":812,"reward":324,"position":[1.0,2.0,3.0],"shown":true})");
}

} // namespace
} // namespace kerbside

namespace kerbside {
namespace {

TEST(PlayLog, TellsTheMomentsThatMatterInOneLineEach) {
    EventLog::Event delivery{"delivery", {{"length", 812}, {"reward", 324}, {"coins", 334}}};
    EXPECT_EQ(PlayLog::LineFor(delivery, 41.5), "    41.5 s  delivered a passenger 812 m: +324 coins, 334 in all");
    EventLog::Event over{"snake_game_over", {{"cause", std::string("crash")}, {"score", 7}, {"record", 9}, {"coins", 80}}};
    EXPECT_EQ(PlayLog::LineFor(over, 3), "     3.0 s  snake run over (crash): score 7, record 9, 80 coins");
    EXPECT_EQ(PlayLog::LineFor({"request", {}}, 1), "");
    EXPECT_EQ(PlayLog::Summary(3, 497, true, 225.4, 3.5), "3 deliveries, 497 coins, 225 s of play in 3.5 s");
}

} // namespace
} // namespace kerbside
