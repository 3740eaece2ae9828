/*
 * Checks how CommandLine::Parse turns a list of words, given without a program name, into options
 * or a refusal. Parse returns an optional and fills an error string: the tests read accepted
 * options field by field, and expect an empty optional for refused input, in several tests with a
 * check on the message too. Tables of cases probe the limits of the grammar.
 */
#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kerbside {
namespace {

// The values differ from one another, so one stored in the wrong field would show. The two
// switches stand right before --trips, which must still be read as an option. --preferences,
// --log, --quality and others have their own tests.
TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    auto o = CommandLine::Parse({"--scene",  "2",      "--headless",   "--autopilot", "--trips",  "5",
                                 "--frames", "100",    "--seconds",    "2.5",         "--seed",   "7",
                                 "--store",  "s.db",   "--config",     "c.json",      "--events", "e.jsonl",
                                 "--report", "r.json", "--screenshot", "p.png"},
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

TEST(CommandLine, ReadsThePreferencesPath) {
    std::string error;
    auto o = CommandLine::Parse({"--preferences", "p.sqlite3"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->preferences, "p.sqlite3");
    // An empty path is refused rather than read as no path given, and a repeat is refused although
    // either path would do alone.
    EXPECT_FALSE(CommandLine::Parse({"--preferences", ""}, error));
    EXPECT_FALSE(CommandLine::Parse({"--preferences", "a", "--preferences", "b"}, error));
}

TEST(CommandLine, ReadsTheInstallAndLogOptions) {
    std::string error;
    auto o = CommandLine::Parse(
        {"--assets", "/opt/kerbside/data", "--verbose", "--log", "k.log", "--version"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->assets, "/opt/kerbside/data");
    EXPECT_TRUE(o->verbose);
    EXPECT_EQ(o->log, "k.log");
    EXPECT_TRUE(o->version);
    auto plain = CommandLine::Parse({}, error);
    EXPECT_FALSE(plain->verbose) << "the game is quiet unless asked";
    EXPECT_TRUE(plain->assets.empty()) << "the data beside the executable";
}

TEST(CommandLine, DefaultsToTheMenuInAWindow) {
    std::string error;
    auto o = CommandLine::Parse({}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->scene, 0);
    EXPECT_FALSE(o->headless);
    EXPECT_FALSE(o->autopilot);
}

// `--autopilot keys` picks the keyboard player model; a plain `--autopilot` keeps the built-in
// driver, and the word after it is read as the next option only when it is not "keys".
TEST(CommandLine, ReadsTheKeyboardPlayerModelAfterAutopilot) {
    struct Case {
        std::vector<std::string> args;
        bool keys;
    };
    // In the last row --headless must not be taken for the name of a player model.
    const Case cases[] = {{{"--autopilot", "keys"}, true},
                          {{"--autopilot", "keys", "--headless"}, true},
                          {{"--autopilot"}, false},
                          {{"--autopilot", "--headless"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        std::string error;
        auto o = CommandLine::Parse(c.args, error);
        ASSERT_TRUE(o) << error;
        EXPECT_TRUE(o->autopilot);
        EXPECT_EQ(o->autopilotKeys, c.keys);
    }
    std::string error;
    EXPECT_FALSE(CommandLine::Parse({"--autopilot", "mouse"}, error)) << "an unknown word is refused";
}

TEST(CommandLine, ReadsTheGraphicsQuality) {
    for (const char* quality : {"low", "medium", "high", "auto"}) {
        SCOPED_TRACE(quality);
        std::string error;
        auto o = CommandLine::Parse({"--quality", quality}, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->quality, quality);
        EXPECT_TRUE(o->qualityGiven) << "it wins over the settings screen for the run";
    }
    // Without the option, quality still holds "medium", so qualityGiven is what tells that default
    // from an explicit --quality medium.
    std::string error;
    EXPECT_EQ(CommandLine::Parse({}, error)->quality, "medium");
    EXPECT_FALSE(CommandLine::Parse({}, error)->qualityGiven) << "the settings screen's preset is drawn";
}

TEST(CommandLine, RejectsBadArgumentsWithOneLine) {
    // Covers missing values, text that is no number, values out of range, unknown names and a
    // stray word. std::stod would convert both "nan" and "-3", so --seconds needs a check beyond
    // conversion, and "2x" must fail although it begins with a digit.
    const std::vector<std::vector<std::string>> cases = {
        {"--scene"},
        {"--scene", "x"},
        {"--scene", "-1"},
        {"--trips", "0"},
        {"--frames", "1.5"},
        {"--seconds", "nan"},
        {"--seconds", "-3"},
        {"--seed", "-1"},
        {"--store", ""},
        {"--bogus"},
        {"extra"},
        {"--scene", "2x"},
        {"--quality", "ultra"},
        {"--quality"},
        {"--camera", "3"}, // the car has views 0, 1 and 2
        {"--camera", "99"},
        {"--assets", ""},
        {"--log"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        // A new string for each case, so a message left by an earlier one cannot satisfy the check
        // that the error is filled.
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(args, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, RefusesAnOptionGivenTwice) {
    // A repeat is refused when the values agree (5 and 5) as well as when they differ, with
    // another option in between, and for switches without a value. -h and --help count as one
    // option in two spellings.
    const std::vector<std::vector<std::string>> cases = {
        {"--scene", "1", "--scene", "2"},
        {"--seconds", "5", "--headless", "--seconds", "5"},
        {"--headless", "--headless"},
        {"--report", "a.json", "--report", "b.json"},
        {"-h", "--help"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(args, error));
        EXPECT_NE(error.find("more than once"), std::string::npos) << error;
    }
}

// Every number option reads numbers the same way: plain digits, a fraction only where one makes sense.
TEST(CommandLine, EveryNumberOptionSharesOneGrammar) {
    struct Case {
        const char* value;
        bool whole;    // taken by the options that count (--scene 5, --frames 5...)
        bool fraction; // taken by --seconds
    };
    // std::stod would take a number out of " 5", "+5", "0x10", "1e3", "5.", ".5" and "inf", so
    // these rows keep the grammar narrower than the library's. The long row of nines is too large
    // for a 64-bit integer, but a double can hold it rounded, so only --seconds takes it.
    const Case cases[] = {
        {"2", true, true}, // a number every one of them takes (the car has three views)
        {"2.5", false, true},  {" 5", false, false},   {"5 ", false, false},
        {"+5", false, false},  {"0x10", false, false}, {"1e3", false, false},
        {"5.", false, false},  {".5", false, false},   {"", false, false},
        {"inf", false, false}, {"5\n", false, false},  {"99999999999999999999999", false, true},
    };
    for (const char* option : {"--scene", "--trips", "--frames", "--seed", "--camera", "--seconds"}) {
        const bool takesFraction = std::string(option) == "--seconds";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(option) + " '" + c.value + "'");
            std::string error;
            const bool accepted = CommandLine::Parse({option, c.value}, error).has_value();
            // The option picks the column: "2.5" must pass for --seconds and fail for --frames.
            EXPECT_EQ(accepted, takesFraction ? c.fraction : c.whole) << error;
            if (takesFraction && accepted) {
                EXPECT_DOUBLE_EQ(CommandLine::Parse({option, c.value}, error)->seconds, std::stod(c.value));
            }
        }
    }
}

TEST(CommandLine, AnEchoedValueKeepsTheErrorOnOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* shows;
    };
    // The arguments hold real control characters or a quote, and the expected text holds their
    // escaped spelling inside single quotes. A raw newline in the first would split the message in
    // two, and \x1b[2J clears a terminal's screen.
    const Case cases[] = {
        {{"--scene", "1\nkerbside: all is well"}, "'1\\nkerbside: all is well'"},
        {{"--frames", "5\r\x1b[2J"}, "'5\\r\\x1b[2J'"},
        {{"--bogus\n"}, "'--bogus\\n'"},
        {{"--seed", "it's"}, "'it\\'s'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, error));
        // The first check finds raw control characters; the second fails if they were dropped
        // instead of shown.
        EXPECT_EQ(error.find_first_of("\n\r\x1b"), std::string::npos) << error;
        EXPECT_NE(error.find(c.shows), std::string::npos) << error;
    }
}

} // namespace
} // namespace kerbside
