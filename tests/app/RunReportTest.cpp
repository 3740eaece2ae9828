/*
 * Checks the figures and lines a run leaves behind: the JSON report, the frame-time histogram, the
 * event lines and the readable play log. RunReport::Percentile works on the samples themselves and
 * is pinned first, because the histogram test uses it as the exact answer to compare with. The
 * rest feed in known values and compare fields or whole lines, so a change of wording, field order
 * or rounding shows up here.
 */
#include "app/RunReport.hpp"
#include "app/EventWriter.hpp"
#include "app/FrameTimeHistogram.hpp"
#include "app/PlayLog.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace kerbside {
namespace {

// The rank is p/100 × (n − 1) in the sorted samples: for four samples the median has rank 1.5,
// halfway between 2 and 3, hence 2.5. No samples give 0, and a single one is the answer for any
// percentile. The input need not be sorted.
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
    // A section put into extra() appears at the top level of the JSON, beside the report's own
    // fields.
    report.extra()["traffic"] = {{"spawned", 4}};
    int coins = 334;
    auto j = report.ToJson(120, 2.0, 0.25, 100, 1, &coins);
    EXPECT_EQ(j["frames"], 120);
    EXPECT_EQ(j["physics_steps"], 100);
    EXPECT_EQ(j["scene"], 1);
    EXPECT_EQ(j["coins"], 334);
    EXPECT_DOUBLE_EQ(j["frame_ms"]["median"].get<double>(), 2);
    EXPECT_EQ(j["traffic"]["spawned"], 4);
    // Coins come by pointer so that a run without a balance reports null, which a reader can tell
    // from a balance of 0.
    EXPECT_TRUE(report.ToJson(1, 0, 0, 0, 0, nullptr)["coins"].is_null());
    EXPECT_FALSE(j.contains("presented_ms")) << "a headless run shows nothing on a screen";
}

TEST(RunReport, KeepsTheTimeBetweenShownFramesBesideTheGamesOwn) {
    RunReport report;
    for (double ms : {4.0, 5.0, 6.0})
        report.RecordFrame(ms);
    for (double ms : {16.0, 17.0, 50.0})
        report.RecordPresented(ms);
    auto j = report.ToJson(3, 0.05, 0.1, 3, 1, nullptr);
    // The medians get about one percent of room, the precision the histogram is held to below.
    EXPECT_NEAR(j["frame_ms"]["median"].get<double>(), 5, 0.05);
    EXPECT_NEAR(j["presented_ms"]["median"].get<double>(), 17, 0.2);
    // With three samples the 99th percentile has rank 1.98, almost at the slowest frame: about 49
    // ms. One long wait must show here though the median hides it.
    EXPECT_GT(j["presented_ms"]["p99"].get<double>(), 40);
}

// The histogram keeps no samples, yet its percentiles match an exact sort of the same samples to
// within 1 % on smooth, heavy-tailed, lumpy and tiny distributions of frame times.
TEST(FrameTimeHistogram, PercentilesAreWithinOnePercentOfAnExactSort) {
    // The fixed seed repeats the same draws on each run. All rows share this generator, so
    // changing one row's sample count also changes what the later rows draw.
    std::mt19937 random(7);
    std::lognormal_distribution<double> lognormal(1.0, 0.6);
    std::uniform_real_distribution<double> uniform(2.0, 40.0);
    std::exponential_distribution<double> exponential(0.2);
    std::bernoulli_distribution spike(0.02);
    struct Distribution {
        const char* name;
        int samples;
        std::function<double()> draw;
    };
    // The spikes fill the top 2 %, so the 90th percentile should be 16.7 and the 99th 250, with
    // nothing between to blur the jump. The 0.01 added to the exponential keeps samples off zero,
    // where a tolerance relative to the value would shrink to nothing.
    const Distribution distributions[] = {
        {"uniform 2-40 ms", 50000, [&] { return uniform(random); }},
        {"lognormal", 50000, [&] { return lognormal(random); }},
        {"16.7 ms with 2 % spikes of 250 ms", 50000, [&] { return spike(random) ? 250.0 : 16.7; }},
        {"exponential", 50000, [&] { return exponential(random) + 0.01; }},
        {"sub-millisecond", 20000, [&] { return uniform(random) / 1000.0; }},
        {"three frames", 3, [&] { return uniform(random); }},
    };
    for (const Distribution& d : distributions) {
        FrameTimeHistogram histogram;
        std::vector<double> samples;
        for (int i = 0; i < d.samples; ++i) {
            samples.push_back(d.draw());
            histogram.Record(samples.back());
        }
        for (double p : {0.0, 1.0, 25.0, 50.0, 90.0, 99.0, 99.9, 100.0}) {
            SCOPED_TRACE(std::string(d.name) + ", percentile " + std::to_string(p));
            const double exact = RunReport::Percentile(samples, p);
            // The tolerance scales with the value, so the sub-millisecond row is held as strictly
            // as the 250 ms spikes.
            EXPECT_NEAR(histogram.Percentile(p), exact, exact * 0.01);
        }
        EXPECT_EQ(histogram.count(), static_cast<std::uint64_t>(d.samples));
    }
}

TEST(FrameTimeHistogram, KeepsTheExtremesExactAndIgnoresNonNumbers) {
    FrameTimeHistogram histogram;
    EXPECT_DOUBLE_EQ(histogram.Percentile(50), 0);
    // The NaN must be dropped without being counted. That leaves 0, 3 and 1e9, so the median is 3,
    // and the two ends come back exactly however far apart they are.
    for (double ms : {0.0, 3.0, 1e9, std::nan("")})
        histogram.Record(ms);
    EXPECT_EQ(histogram.count(), 3u);
    EXPECT_DOUBLE_EQ(histogram.Percentile(0), 0);
    EXPECT_NEAR(histogram.Percentile(50), 3.0, 0.03);
    EXPECT_DOUBLE_EQ(histogram.Percentile(100), 1e9);
}

TEST(EventWriter, WritesOneJsonObjectPerEvent) {
    // Fields keep the order they are given in, after the time, frame and event name, and a vector
    // becomes an array of three numbers. The whole line is compared, so the order matters.
    EventLog::Event e{"delivery",
                      {{"length", 812}, {"reward", 324}, {"position", Vector3{1, 2, 3}}, {"shown", true}}};
    std::string line = EventWriter::ToJsonLine(e, 41.52, 2491);
    EXPECT_EQ(
        line,
        R"({"t":41.52,"frame":2491,"event":"delivery","length":812,"reward":324,"position":[1.0,2.0,3.0],"shown":true})");
}

// Event times are read to the millisecond (two events a frame apart stay apart).
TEST(EventWriter, TellsTheTimeToTheMillisecond) {
    // Each expected start includes the comma after the time, so a fourth decimal would fail.
    // 41.5237 rounds up to 41.524, 41.5232 down to 41.523, and 0.0004 to 0.0.
    const std::pair<double, const char*> cases[] = {{41.5237, R"({"t":41.524,)"},
                                                    {41.5232, R"({"t":41.523,)"},
                                                    {0.0004, R"({"t":0.0,)"},
                                                    {7.0, R"({"t":7.0,)"}};
    for (const auto& [seconds, starts] : cases) {
        SCOPED_TRACE(seconds);
        const std::string line = EventWriter::ToJsonLine({"request", {}}, seconds, 1);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the line begins with the text.
        EXPECT_EQ(line.rfind(starts, 0), 0u) << line;
    }
}

} // namespace
} // namespace kerbside

namespace kerbside {
namespace {

// Times are padded to eight characters with one decimal, which lines up the text after them. An
// event the log has no sentence for, such as a request, gives an empty string. The summary rounds
// play time to whole seconds, 225.4 to 225.
TEST(PlayLog, TellsTheMomentsThatMatterInOneLineEach) {
    EventLog::Event delivery{"delivery", {{"length", 812}, {"reward", 324}, {"coins", 334}}};
    EXPECT_EQ(PlayLog::LineFor(delivery, 41.5),
              "    41.5 s  delivered a passenger 812 m: +324 coins, 334 in all");
    EventLog::Event video{"video_reward", {{"added", 374}, {"coins", 571}}};
    EXPECT_EQ(PlayLog::LineFor(video, 60), "    60.0 s  watched a rewarded video: +374 coins, 571 in all");
    EventLog::Event over{"snake_game_over",
                         {{"cause", std::string("crash")}, {"score", 7}, {"record", 9}, {"coins", 80}}};
    EXPECT_EQ(PlayLog::LineFor(over, 3), "     3.0 s  snake run over (crash): score 7, record 9, 80 coins");
    EXPECT_EQ(PlayLog::LineFor({"request", {}}, 1), "");
    EXPECT_EQ(PlayLog::Summary(3, 497, true, 225.4, 3.5), "3 deliveries, 497 coins, 225 s of play in 3.5 s");
}

} // namespace
} // namespace kerbside
