/*
 * Checks how CommandLine::Parse treats --replay and --record, together and beside other options:
 * an accepted line fills the options, a refused one gives an empty result and a message without
 * line breaks.
 */
#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

namespace kerbside {
namespace {

TEST(ReplayOptions, RecordAndReplayTakeAFileAndGoTogether) {
    std::string error;
    auto o = CommandLine::Parse(
        {"--replay", "in.jsonl", "--record", "out.jsonl", "--headless", "--frames", "9"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->replay, "in.jsonl");
    EXPECT_EQ(o->record, "out.jsonl");
    // --scene, --seed and --camera are accepted with --record; the next test has the same three
    // refused beside --replay.
    o = CommandLine::Parse({"--record", "game.jsonl", "--scene", "1", "--seed", "3", "--camera", "2"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->record, "game.jsonl");
}

// The recording decides these, and the autopilot is no player whose input could be recorded.
TEST(ReplayOptions, WhatTheRecordingDecidesIsRefusedBesideIt) {
    // The last two rows are about the file name itself: an empty one and a missing one are both
    // refused.
    const std::vector<std::vector<std::string>> cases = {
        {"--replay", "r", "--autopilot"},
        {"--autopilot", "--record", "r"},
        {"--replay", "r", "--scene", "1"},
        {"--replay", "r", "--seed", "1"},
        {"--replay", "r", "--camera", "0"},
        {"--replay", "r", "--store", "s"},
        {"--replay", "r", "--preferences", "p"},
        {"--replay", "r", "--config", "c"},
        {"--replay", ""},
        {"--record"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        // Fresh for each row, so a message from the row before cannot pass for this one's.
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(args, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

} // namespace
} // namespace kerbside
