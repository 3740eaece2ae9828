/*
 * Runs the built game as a child process and judges it from outside, by its exit code, its stderr
 * and the files it leaves behind. Each test works in a temporary folder of its own, builds an
 * argument list with paths in that folder, waits for the run and then reads the results back. The
 * tests share one convention for exit codes: 0 for a run that finished, 1 for one whose output
 * could not be written, 2 for one refused at the start. Where a test opens the settings store
 * itself, the scope of that object decides whether the child finds the file in use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>

#include "services/SqliteSettingsStore.hpp"
#include "support/ProcessRunner.hpp"
#include "support/TempDir.hpp"

namespace kerbside {
namespace {

const std::string kExecutable = KERBSIDE_EXECUTABLE;

// A missing or malformed file makes the parser throw, which fails the calling test, so callers
// check the exit code first to get the game's own message instead.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

TEST(Executable, BadArgumentsExitWithCodeTwoAndOneLine) {
    TempDir dir;
    // One case for each kind of mistake: an unknown option, a scene that does not exist, a config
    // file that is missing and an option without its value.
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
        // This has to come before the newline check: on an empty string both find() and size() - 1
        // give npos, so the comparison below would pass with nothing printed.
        ASSERT_FALSE(r.standardError.empty());
        // The first newline must also be the last character. For "abc\n" both sides are 3; a
        // second line would make find() return a smaller index, and a missing final newline would
        // give npos.
        EXPECT_EQ(r.standardError.find('\n'), r.standardError.size() - 1) << r.standardError;
    }
}

TEST(Executable, HeadlessRunWritesASensibleReport) {
    TempDir dir;
    auto report = dir.Path() / "r.json";
    auto store = dir.Path() / "s.sqlite3";
    test::ProcessResult r =
        test::RunProcess(kExecutable, {"--headless", "--scene", "1", "--seconds", "5", "--report",
                                       report.string(), "--store", store.string()});
    ASSERT_EQ(r.exitCode, 0) << r.standardError;
    nlohmann::json j = ReadJson(report);
    // Frames and physics run at separate rates: 300 frames in 5 s is 60 a second, while the 250
    // physics steps below are 50 a second, or 0.02 s each. A change to either rate has to be
    // matched here.
    EXPECT_EQ(j["frames"], 300);
    EXPECT_NEAR(j["game_seconds"].get<double>(), 5.0, 1e-6);
    EXPECT_EQ(j["physics_steps"], 250);
    EXPECT_EQ(j["scene"], 1);
    EXPECT_GT(j["wall_seconds"].get<double>(), 0);
    EXPECT_GE(j["frame_ms"]["p99"].get<double>(), j["frame_ms"]["median"].get<double>());
}

// Reads the bytes unchanged, so two calls can be compared to show that a file was left alone. A
// file that cannot be opened reads as an empty string.
std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A final newline adds no extra empty entry, and a last line without one still counts: "a\nb\n"
// and "a\nb" both give two lines, and an empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The store, like the config, is a regular file or nothing yet: a device, a fifo or a folder is
// refused before anything is created beside it.
TEST(Executable, AStoreThatIsNoRegularFileIsRefused) {
    TempDir dir;
    const std::filesystem::path fifo = dir / "settings.fifo";
    // Opening a fifo for reading normally blocks until a writer appears, so the game has to look
    // at the file type before it opens the path, or this run could hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path folder = dir / "settings folder";
    std::filesystem::create_directory(folder);
    for (const std::filesystem::path& store : {fifo, folder}) {
        SCOPED_TRACE(store.string());
        const auto events = dir / "events.jsonl";
        test::ProcessResult r = test::RunProcess(kExecutable, {"--headless", "--frames", "3", "--store",
                                                               store.string(), "--events", events.string()});
        EXPECT_EQ(r.exitCode, 2);
        ASSERT_EQ(Lines(r.standardError).size(), 1u) << r.standardError;
        EXPECT_NE(r.standardError.find("cannot keep progress in"), std::string::npos) << r.standardError;
        EXPECT_FALSE(std::filesystem::exists(events));
        // The lock file and the side files SQLite puts next to a database; finding one would mean
        // the path had been treated as a store before it was refused.
        for (const char* beside : {".lock", "-journal", "-wal", "-shm"}) {
            std::filesystem::path near = store;
            // += extends the file name itself, giving "settings.fifo.lock"; the / operator would
            // look for an entry inside the path instead.
            near += beside;
            // symlink_status does not follow links, so even a dangling link left under that name
            // would be noticed.
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(near))) << near;
        }
    }
}

// A refused run says why in one line, exits with 2, and leaves the output files as they were:
// every argument and input is checked before any output file is opened.
TEST(Executable, ARefusedRunTouchesNoOutputFile) {
    TempDir dir;
    const std::string fifo = (dir / "settings.fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = (dir / "huge.json").string();
    // Two MiB of spaces followed by an empty object is still valid JSON, so size is the only
    // ground for refusing it. The temporary stream closes at the end of the statement, which puts
    // the whole file on disk before the game starts.
    std::ofstream(huge) << std::string(2 << 20, ' ') << "{}";
    const std::string badAddress = (dir / "address.json").string();
    std::ofstream(badAddress) << R"json({"privacyPolicyUrl": "javascript:alert(1)"})json";
    const std::string missingFolder = (dir / "no-such-folder" / "r.json").string();
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Each case pairs the extra arguments with a fragment of the message they must produce. The
    // two values holding a real newline expect it printed as a backslash and an n, since printing
    // it raw would break the message into two lines.
    const Case cases[] = {
        {{"--scene", "99"}, "there is no scene 99"},
        {{"--config", fifo}, "(not a regular file)"},
        {{"--config", "/dev/zero"}, "(not a regular file)"},
        {{"--config", dir.Path().string()}, "(not a regular file)"},
        {{"--config", huge}, "(larger than 1 MiB)"},
        {{"--config", badAddress}, "\"privacyPolicyUrl\" must be an https:// address"},
        {{"--report", missingFolder}, "there is no folder"},
        {{"--report", dir.Path().string()}, "is a folder, not a file"},
        {{"--events", (dir / "no-such-folder" / "e.jsonl").string()}, "there is no folder"},
        {{"--screenshot", (dir / "shot.png").string()}, "--screenshot needs a window"},
        {{"--scene", "1", "--scene", "2"}, "'--scene' is given more than once"},
        {{"--seconds", " 5"}, "bad value for --seconds: ' 5'"},
        {{"--seconds", "+5"}, "bad value for --seconds: '+5'"},
        {{"--seconds", "0x10"}, "bad value for --seconds: '0x10'"},
        {{"--seed", "5\nkerbside: fine"}, "bad value for --seed: '5\\nkerbside: fine'"},
        {{"--config", (dir / "line\nbreak.json").string()}, "line\\nbreak.json"},
    };
    const auto events = dir / "events.jsonl";
    const auto report = dir / "report.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // Both files are written afresh for each case, so damage done by one run cannot carry over
        // into the checks of the next.
        std::ofstream(events) << "the events of an earlier run\n";
        std::ofstream(report) << "the report of an earlier run\n";
        std::vector<std::string> args = {"--headless", "--frames", "3", "--store",
                                         (dir / "s.sqlite3").string()};
        // The default outputs are added only where the case does not set that option itself. A
        // repeated option is an error of its own, as the "--scene" case shows, and would hide the
        // message the case is about.
        for (auto [option, path] : {std::pair{"--events", events}, std::pair{"--report", report}})
            if (std::find(c.args.begin(), c.args.end(), option) == c.args.end()) {
                args.push_back(option);
                args.push_back(path.string());
            }
        args.insert(args.end(), c.args.begin(), c.args.end());
        test::ProcessResult r = test::RunProcess(kExecutable, args);
        EXPECT_EQ(r.exitCode, 2);
        ASSERT_EQ(Lines(r.standardError).size(), 1u) << r.standardError;
        EXPECT_NE(r.standardError.find(c.says), std::string::npos) << r.standardError;
        EXPECT_EQ(Contents(events), "the events of an earlier run\n");
        EXPECT_EQ(Contents(report), "the report of an earlier run\n");
        // The store counts as an output too: no case may leave one behind, and since the path is
        // shared, one created by an early case would fail the later ones as well.
        EXPECT_FALSE(std::filesystem::exists(dir / "s.sqlite3"));
    }
}

// No output may overwrite what the run reads, nor another output, by whatever spelling reaches the
// file; and none is created or emptied before every output has been checked.
TEST(Executable, AnOutputOverAnInputOrAnotherOutputIsRefusedBeforeAnythingIsWritten) {
    namespace fs = std::filesystem;
    TempDir dir;
    const fs::path store = dir / "s.sqlite3", recording = dir / "r.jsonl", earlier = dir / "e.jsonl",
                   fresh = dir / "fresh.jsonl";
    {
        // The inner scope closes this store before its bytes are copied into storeBefore and
        // before any child run opens the file. Flush() is checked so that the snapshot is known to
        // hold the saved value.
        SqliteSettingsStore playing(store);
        playing.SetInt("Coin", 3153);
        ASSERT_TRUE(playing.Flush());
    }
    fs::copy_file(fs::path(KERBSIDE_TEST_DATA_DIR) / "recordings" / "city-request-short.jsonl", recording);
    std::ofstream(earlier) << "the events of an earlier run\n";
    fs::create_symlink(store, dir / "store-link");
    // A hard link has no target to resolve, so comparing paths cannot reveal that both names lead
    // to one file; that takes a comparison of the files' identity. The symlink above can be found
    // by resolving it.
    fs::create_hard_link(earlier, dir / "e-hard-link");
    const std::string storeBefore = Contents(store), recordingBefore = Contents(recording);
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const std::string s = store.string(), e = earlier.string(), f = fresh.string();
    // The "." in some paths stays there, because the / operator does not normalise, so one file is
    // reached by two spellings. "fresh.jsonl" does not exist yet, so its two spellings have to be
    // matched without a file to compare. In the last two cases the first output is fine and the
    // second cannot be created: the first must then be neither emptied, if it existed, nor
    // created, if it did not.
    const Case cases[] = {
        {{"--store", s, "--report", s}, "is the settings store"},
        {{"--store", s, "--events", (dir / "store-link").string()}, "is the settings store"},
        {{"--store", s, "--trace", s + "-wal"}, "is a file of the settings store"},
        {{"--replay", recording.string(), "--events", recording.string()}, "is the recording it replays"},
        {{"--replay", recording.string(), "--record", (dir / "." / "r.jsonl").string()},
         "is the recording it replays"},
        {{"--store", s, "--events", e, "--trace", (dir / "." / "e.jsonl").string()}, "are one file"},
        {{"--store", s, "--events", e, "--report", (dir / "e-hard-link").string()}, "are one file"},
        {{"--store", s, "--events", f, "--report", (dir / "." / "fresh.jsonl").string()}, "are one file"},
        {{"--store", s, "--events", e, "--trace", "/proc/kerbside-no-such-file"}, "cannot be written"},
        {{"--store", s, "--events", f, "--trace", "/proc/kerbside-no-such-file"}, "cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> args = {"--headless", "--frames", "3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        test::ProcessResult r = test::RunProcess(kExecutable, args);
        EXPECT_EQ(r.exitCode, 2);
        ASSERT_EQ(Lines(r.standardError).size(), 1u) << r.standardError;
        EXPECT_NE(r.standardError.find(c.says), std::string::npos) << r.standardError;
        // Comparing all the bytes catches even a write that would leave the saved values the same.
        EXPECT_EQ(Contents(store), storeBefore);
        EXPECT_EQ(Contents(recording), recordingBefore);
        EXPECT_EQ(Contents(earlier), "the events of an earlier run\n");
        EXPECT_FALSE(fs::exists(fresh));
    }
    // Opening the store again shows that it still works as a database after all the refused runs.
    EXPECT_EQ(SqliteSettingsStore(store).GetInt("Coin"), 3153);
}

// A full disk cuts an output file short: the run says so and fails.
TEST(Executable, AnOutputFileThatCannotBeWrittenFailsTheRun) {
    TempDir dir;
    // On Linux /dev/full opens normally and fails each write with "No space left on device". The
    // checks made at the start therefore pass and the error appears only during the run, which is
    // why the exit code is 1 and not 2.
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--report", "/dev/full"}, {"--headless", "--events", "/dev/full"},
        {"--headless", "--trace", "/dev/full"},  {"--headless", "--record", "/dev/full"},
        {"--screenshot", "/dev/full"}, // in an offscreen window
    };
    for (const auto& output : cases) {
        SCOPED_TRACE(testing::PrintToString(output));
        std::vector<std::string> args = {"--scene", "0",       "--frames",
                                         "3",       "--store", (dir / "s.sqlite3").string()};
        args.insert(args.end(), output.begin(), output.end());
        // The screenshot case needs a window, so SDL's offscreen and dummy drivers let it run on a
        // machine without a display or a sound device. The headless cases get the same
        // environment.
        test::ProcessResult r =
            test::RunProcess(kExecutable, args, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
        EXPECT_EQ(r.exitCode, 1) << r.standardError;
        const auto lines = Lines(r.standardError);
        // Two forms of message are accepted: the screenshot's, which need not give the system's
        // reason, and that of the other outputs, which must name both the path and the reason on
        // the same line.
        const bool said = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("cannot write the screenshot '/dev/full'") != std::string::npos ||
                   (line.find("'/dev/full'") != std::string::npos &&
                    line.find("No space left on device") != std::string::npos);
        });
        EXPECT_TRUE(said) << r.standardError;
        // Counts lines, not occurrences, so a failure reported once while writing and again while
        // closing would give 2 and fail.
        const auto mentions = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("/dev/full") != std::string::npos;
        });
        EXPECT_EQ(mentions, 1) << "said once: " << r.standardError;
    }
}

// With nothing to end it, a headless run stops at the safety net and says why, the autopilot's too
// (in the menu it has nothing to do).
TEST(Executable, AHeadlessRunWithoutAStopEndsAtTheSafetyNet) {
    TempDir dir;
    for (bool autopilot : {false, true}) {
        SCOPED_TRACE(autopilot ? "autopilot" : "no autopilot");
        const auto report = dir / "r.json";
        // Neither --seconds nor --frames is given, so the built-in limit is what has to end the
        // run.
        std::vector<std::string> args = {
            "--headless", "--scene",      "0", "--store", (dir / "s.sqlite3").string(),
            "--report",   report.string()};
        if (autopilot)
            args.push_back("--autopilot");
        test::ProcessResult r = test::RunProcess(kExecutable, args);
        ASSERT_EQ(r.exitCode, 0) << r.standardError;
        EXPECT_NE(r.standardError.find("stopped after 600 s of game time: nothing ended the run"),
                  std::string::npos)
            << r.standardError;
        // The tolerance of one second leaves room for the frame on which the limit is noticed.
        EXPECT_NEAR(ReadJson(report)["game_seconds"].get<double>(), 600, 1);
    }
}

// Two games on one settings file would each overwrite what the other saved.
TEST(Executable, AHeadlessRunRefusesASettingsFileAnotherGameHolds) {
    TempDir dir;
    auto store = dir.Path() / "s.sqlite3";
    {
        // This object plays the part of the other game: it keeps the file open in the test's own
        // process while the child starts, so the child must be run inside this scope.
        SqliteSettingsStore playing(store);
        playing.SetInt("Coin", 3153);
        ASSERT_TRUE(playing.Flush());
        test::ProcessResult r = test::RunProcess(
            kExecutable, {"--headless", "--scene", "1", "--seconds", "2", "--store", store.string()});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.standardError.find("in use by another game"), std::string::npos) << r.standardError;
    }
    // Once the first game is gone, a headless run plays on that file again.
    test::ProcessResult r = test::RunProcess(
        kExecutable, {"--headless", "--scene", "1", "--frames", "2", "--store", store.string()});
    EXPECT_EQ(r.exitCode, 0) << r.standardError;
    // This value shows that the run really saved to the file, and the next one that it kept what
    // was there. Each temporary store is destroyed at the end of its statement, before the next
    // opens the same file.
    EXPECT_EQ(SqliteSettingsStore(store).GetInt("textSchet"), 1);
    EXPECT_EQ(SqliteSettingsStore(store).GetInt("Coin"), 3153);
}

// The player's stderr holds what they should act on; the game's chatter waits for --verbose.
TEST(Executable, StderrStaysQuietUnlessAskedForTheLog) {
    TempDir dir;
    auto store = dir.Path() / "s.sqlite3";
    // The three runs below share these arguments and differ only in where the log goes. They use
    // one store in turn, which works because each child has exited before the next starts.
    const std::vector<std::string> run = {"--headless", "--scene", "3",           "--seconds",
                                          "8",          "--store", store.string()};
    test::ProcessResult quiet = test::RunProcess(kExecutable, run);
    ASSERT_EQ(quiet.exitCode, 0) << quiet.standardError;
    // The whole of stderr must be empty, so any new message printed in an ordinary run fails here.
    EXPECT_EQ(quiet.standardError, "");

    std::vector<std::string> verbose = run;
    verbose.push_back("--verbose");
    test::ProcessResult told = test::RunProcess(kExecutable, verbose);
    ASSERT_EQ(told.exitCode, 0) << told.standardError;
    EXPECT_NE(told.standardError.find("LinesDown"), std::string::npos) << told.standardError;
    EXPECT_NE(told.standardError.find("assets: "), std::string::npos) << told.standardError;

    std::vector<std::string> logged = run;
    logged.insert(logged.end(), {"--log", (dir.Path() / "k.log").string()});
    // With --log the same text goes to the file and stderr stays as empty as in the quiet run.
    test::ProcessResult intoFile = test::RunProcess(kExecutable, logged);
    ASSERT_EQ(intoFile.exitCode, 0) << intoFile.standardError;
    EXPECT_EQ(intoFile.standardError, "");
    std::ifstream log(dir.Path() / "k.log");
    const std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("LinesDown"), std::string::npos);
}

// With no home at all the game has nowhere of the player's to save: it says so once and plays on.
TEST(Executable, WithNoHomeTheGamePlaysFromMemoryAndWritesNothingWhereItStarted) {
    TempDir dir;
    const auto before = std::filesystem::current_path();
    // The child inherits this working directory, so a store created by a relative path would land
    // in the empty folder and be found below.
    std::filesystem::current_path(dir.Path());
    test::ProcessResult r = test::RunProcess(kExecutable, {"--headless", "--scene", "1", "--frames", "30"},
                                             {"HOME=", "XDG_DATA_HOME="});
    // The directory belongs to the whole test process, so it is put back before any check and
    // before the temporary folder is removed.
    std::filesystem::current_path(before);
    EXPECT_EQ(r.exitCode, 0) << r.standardError;
    EXPECT_EQ(std::count(r.standardError.begin(), r.standardError.end(), '\n'), 1) << r.standardError;
    EXPECT_NE(r.standardError.find("kept in memory only"), std::string::npos) << r.standardError;
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "no store in the folder the game started in";
}

// --assets names the data folder; a folder without the game's data is refused before anything runs.
TEST(Executable, TheAssetsOptionNamesTheDataFolder) {
    TempDir dir;
    auto store = dir.Path() / "s.sqlite3";
    // --verbose is needed here because the "assets: " line belongs to the log, which an ordinary
    // run does not print.
    test::ProcessResult good =
        test::RunProcess(kExecutable, {"--headless", "--frames", "2", "--verbose", "--store", store.string(),
                                       "--assets", std::string(KERBSIDE_SOURCE_DIR) + "/assets"});
    EXPECT_EQ(good.exitCode, 0) << good.standardError;
    EXPECT_NE(good.standardError.find(std::string("assets: ") + KERBSIDE_SOURCE_DIR + "/assets"),
              std::string::npos)
        << good.standardError;
    // This folder exists, so the refusal has to come from what it contains and not from a missing
    // path.
    test::ProcessResult bad =
        test::RunProcess(kExecutable, {"--headless", "--frames", "2", "--store", store.string(), "--assets",
                                       dir.Path().string()});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.standardError.find("is not the game's data folder"), std::string::npos)
        << bad.standardError;
}

TEST(Executable, AHeadlessRunWithTrafficReportsTheLongestStandstill) {
    TempDir dir;
    auto report = dir.Path() / "r.json";
    auto store = dir.Path() / "s.sqlite3";
    // The fixed seed keeps the traffic's random choices the same from run to run, so the limit
    // below is not tested against a different street each time.
    test::ProcessResult r = test::RunProcess(kExecutable, {"--headless", "--scene", "2", "--autopilot",
                                                           "--seconds", "30", "--seed", "4", "--report",
                                                           report.string(), "--store", store.string()});
    ASSERT_EQ(r.exitCode, 0) << r.standardError;
    nlohmann::json traffic = ReadJson(report)["traffic"];
    // Indexing a missing key yields null, and get<double>() throws on null; checking the type
    // first turns that into a failure that prints the traffic object.
    ASSERT_TRUE(traffic["longest_standstill_s"].is_number()) << traffic.dump();
    EXPECT_GE(traffic["longest_standstill_s"].get<double>(), 0);
    EXPECT_LT(traffic["longest_standstill_s"].get<double>(), 15);
    // Only the type is checked, so a run in which deadlocks had to be broken still passes.
    ASSERT_TRUE(traffic["deadlocks_broken"].is_number_integer()) << traffic.dump();
}

} // namespace
} // namespace kerbside
