#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

namespace kerbside {
namespace {

TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    auto o = CommandLine::Parse({"--scene", "2", "--headless", "--autopilot", "--trips", "5", "--frames", "100",
                                 "--seconds", "2.5", "--seed", "7", "--store", "s.db", "--config", "c.json",
                                 "--events", "e.jsonl", "--report", "r.json", "--screenshot", "p.png"},
                                error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->scene, 2);
    EXPECT_TRUE(o->sceneGiven);
    EXPECT_TRUE(o->headless);
    EXPECT_TRUE(o->autopilot);
    EXPECT_EQ(o->trips, 5);
    EXPECT_EQ(o->frames, 100);
    EXPECT_DOUBLE_EQ(o->seconds, 2.5);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->store, "s.db");
    EXPECT_EQ(o->config, "c.json");
    EXPECT_EQ(o->events, "e.jsonl");
    EXPECT_EQ(o->report, "r.json");
    EXPECT_EQ(o->screenshot, "p.png");
}

TEST(CommandLine, DefaultsToTheMenuInAWindow) {
    std::string error;
    auto o = CommandLine::Parse({}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->scene, 0);
    EXPECT_FALSE(o->headless);
    EXPECT_FALSE(o->autopilot);
}

TEST(CommandLine, ReadsTheGraphicsQuality) {
    for (const char* quality : {"low", "medium", "high", "auto"}) {
        SCOPED_TRACE(quality);
        std::string error;
        auto o = CommandLine::Parse({"--quality", quality}, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->quality, quality);
    }
    std::string error;
    EXPECT_EQ(CommandLine::Parse({}, error)->quality, "medium");
}

TEST(CommandLine, RejectsBadArgumentsWithOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"--scene"},           {"--scene", "x"},      {"--scene", "-1"},    {"--trips", "0"},
        {"--frames", "1.5"},   {"--seconds", "nan"},  {"--seconds", "-3"},  {"--seed", "-1"},
        {"--store", ""},       {"--bogus"},           {"extra"},            {"--scene", "2x"},
        {"--quality", "ultra"}, {"--quality"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(args, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

} // namespace
} // namespace kerbside
