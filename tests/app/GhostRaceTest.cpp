/*
 * These tests play snake runs without a window and check how a best run is recorded, saved and
 * raced as a ghost. StartRun loads the scene and steps to the frame the car is let go, DriveFor
 * notes the car's pose at each sample's moment, and EndRun finishes the run so that the race can
 * save it; the ghost file is then read back or raced in another run. Comparing runs needs them to
 * repeat, which rests on a fixed frame time, a seeded Random and a fresh engine where the clock
 * matters. The run, the input, the log and the store are process-wide, so setup and teardown clear
 * them. Separate tests cover the path's interpolation and the file's format without any scene.
 */
#include "app/ghost/GhostRace.hpp"
#include "app/ghost/GhostFile.hpp"
#include "app/ghost/GhostPath.hpp"

#include "core/AdvertCard.hpp"
#include "core/Engine.hpp"
#include "core/EventLog.hpp"
#include "core/Input.hpp"
#include "core/Log.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/Random.hpp"
#include "core/SceneObject.hpp"
#include "hub/Controller.hpp"
#include "hud/CarReadout.hpp"
#include "physics/Collider.hpp"
#include "physics/Physics.hpp"
#include "physics/Rigidbody.hpp"
#include "scenes/SnakeSceneBuilder.hpp"
#include "scenes/SnakeTrackQuery.hpp"
#include "services/GameSettings.hpp"
#include "snake/GameOver.hpp"
#include "snake/SnakeRun.hpp"
#include "snake/TrackMarkList.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace kerbside {
namespace {

constexpr int kScene = 3;
// Six such frames make 0.1 s, the spacing between samples that GhostPath::At works with.
constexpr double kFrame = 1.0 / 60;
// Frames between two of the ghost's samples at 60 frames a second.
constexpr int kFramesPerSample = 6;

// Binary mode keeps the bytes exact for comparing, and a file that cannot be opened gives an empty
// string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read straight away.
void WriteAll(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Each sample lies 2 further down the x axis: from -12 the path goes -12, -14, -16, -18, -20 and
// so on. At 0.1 s a sample that is 20 a second.
GhostPath StraightPath(int score, Vector3 from, int samples) {
    GhostPath path;
    path.score = score;
    for (int i = 0; i < samples; ++i)
        path.samples.push_back({from + Vector3{-2.f * static_cast<float>(i), 0, 0}, -90});
    return path;
}

// Snake runs of scene 3 raced by a GhostRace, as the game runs them: the race looks at the world
// after every frame, and keeps its ghosts beside a settings file in a folder of the test's own.
class GhostRaceTest : public ::testing::Test {
  protected:
    // The order of these members matters: the two paths are built from the folder, so it has to be
    // declared before them, and being first it is also destroyed last.
    TempDir dir;
    std::filesystem::path storeFile = dir / "settings.db";
    std::filesystem::path ghostFile = GhostFile::PathFor(storeFile, kScene);
    MemorySettingsStore store;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GhostRace> race;
    std::vector<std::string> logLines;
    // Stays -1 until the release event arrives, which is how StartRun knows to go on stepping.
    long long releaseFrame = -1;
    long long frames = 0;
    int sink = 0;

    void SetUp() override {
        Log::SetQuiet(true);
        Log::SetSink([this](const std::string& line) { logLines.push_back(line); });
        Input::Reset();
        AdvertCard::Clear();
        Controller::I.reset();
        SnakeRun::I.reset();
        TrackMarkList::I.reset();
        GameSettings::Current() = GameSettings();
        store.SetInt("Reclam", 1); // no adverts in the way
        SettingsStore::Install(&store);
        // The event comes from inside the engine's frame, before the counter goes up, hence the
        // plus one: a release during the 181st frame finds the counter at 180 and is noted as 181.
        // The sink captures the fixture, so TearDown removes it.
        sink = EventLog::AddSink([this](const EventLog::Event& e) {
            if (e.name == "snake_release")
                releaseFrame = frames + 1;
        });
        Engine::ClearSceneRegistry();
        SnakeSceneBuilder::RegisterSnakeScenes();
        NewGame();
    }

    // A game started afresh, its clock at zero, with the ghosts kept so far.
    void NewGame(bool storeSaves = true) {
        // The race goes before the engine whose world it looks at. The static pointers to the
        // controller, the run and the track marks are cleared too, so the new game finds nothing
        // of the old one.
        race.reset();
        engine.reset();
        Controller::I.reset();
        SnakeRun::I.reset();
        TrackMarkList::I.reset();
        Input::Reset();
        engine = std::make_unique<Engine>();
        Physics::Install(*engine);
        // The race asks this callback whether the store saves, which lets a test play a game that
        // may not keep its runs.
        race = std::make_unique<GhostRace>(storeFile, [storeSaves] { return storeSaves; });
        frames = 0;
    }

    void TearDown() override {
        race.reset();
        engine.reset();
        Engine::ClearSceneRegistry();
        EventLog::RemoveSink(sink);
        SettingsStore::Install(nullptr);
        Input::Reset();
        GameSettings::Current() = GameSettings();
        Log::SetSink(nullptr);
        Log::SetQuiet(false);
    }

    // Valid only while a scene with a run is loaded, as the pointer is followed unchecked.
    SnakeRun& Run() { return *SnakeRun::I; }
    Transform& Car() { return Run().carBody->gameObject().transform(); }
    GhostPath::Pose CarPose() { return {Car().position(), CarReadout::HeadingDegrees(Car())}; }

    void Frame() {
        engine->Frame(kFrame);
        ++frames;
        // The race looks after the engine's step, so it sees the pose the car has at the end of
        // the frame, the same one CarPose reads.
        race->AfterFrame(*engine);
    }

    // Loads the scene and plays up to the frame the car is let go.
    void StartRun() {
        // The same seed before each load gives each run the same random numbers, without which two
        // runs could not be compared pose by pose.
        Random::Seed(11);
        releaseFrame = -1;
        engine->LoadSceneNow(kScene);
        // The loop stops right after the frame that released the car, so the caller's first pose
        // is that of the ghost's first sample.
        while (releaseFrame < 0 || frames < releaseFrame)
            Frame();
    }

    // Heads for the racing line at about 60 km/h, or stands still.
    void Drive(bool go) {
        if (!go) {
            // Zeros are written, so that pedal and steering from an earlier call do not stay in
            // force.
            Input::drive().SetPedal(0);
            Input::drive().steer = 0;
            return;
        }
        const Vector3 position = Car().position();
        const Vector3 target =
            SnakeTrackQuery::PointAlong(SnakeTrackQuery::RacingLine(*engine, position), 15);
        const Vector3 forward = Car().forward();
        // Height is dropped so that a slope does not disturb the steering. Turning the flat
        // forward a quarter gives the right-hand side: forward (0, 0, 1) has right (1, 0, 0).
        const Vector3 flat = Vector3{forward.x, 0, forward.z}.normalized();
        const Vector3 right{flat.z, 0, -flat.x};
        const Vector3 to = target - position;
        // The angle to the target is in degrees, positive to the right, and 12 degrees or more
        // gives full steering. A target 10 ahead and 1 to the right is at about 5.7 degrees, which
        // steers 0.48.
        const float angle = std::atan2(Vector3::Dot(to, right), Vector3::Dot(to, flat)) * 57.3f;
        Input::drive().steer = std::clamp(angle / 12.f, -1.f, 1.f);
        // Speed in metres a second times 3.6 is km/h: at 16 (57.6 km/h) the pedal is down, at 17
        // (61.2 km/h) it is let go.
        Input::drive().SetPedal(Run().carBody->velocity().magnitude() * 3.6f < 60 ? 1.f : 0.f);
    }

    // Drives `samples` of the ghost's intervals after the release; the car's pose at each sample's
    // moment, the release's first.
    std::vector<GhostPath::Pose> DriveFor(int samples, bool go = true) {
        // The result holds one pose more than the intervals driven: 30 of them take 180 frames, or
        // 3 seconds, and give 31 poses. The loop stops early if the run ends, so a caller that
        // needs the full length checks flagCheck or the count.
        std::vector<GhostPath::Pose> poses{CarPose()};
        for (int s = 0; s < samples && Run().flagCheck; ++s) {
            for (int f = 0; f < kFramesPerSample; ++f) {
                Drive(go);
                Frame();
            }
            poses.push_back(CarPose());
        }
        return poses;
    }

    // Ends the run as a crash would, with `score` points.
    void EndRun(int score) {
        // The score has to be in place before the run finishes, and the frame after it is the
        // race's chance to see the end and save.
        Run().score = score;
        Run().gameOver->Finish();
        Frame();
    }
};

void ExpectSamePose(const GhostPath::Pose& expected, const GhostPath::Pose& actual,
                    const std::string& where) {
    EXPECT_NEAR(actual.position.x, expected.position.x, 1e-3) << where;
    EXPECT_NEAR(actual.position.y, expected.position.y, 1e-3) << where;
    EXPECT_NEAR(actual.position.z, expected.position.z, 1e-3) << where;
    EXPECT_NEAR(actual.heading, expected.heading, 0.05) << where;
}

TEST(GhostPathTest, InterpolatesBetweenSamplesTheShortWayRoundAndFindsTheTimeNearestAPlace) {
    GhostPath path;
    // From 170 to -170 the short way is 20 degrees through 180, not 340 back through zero. Halfway
    // may come out as 180 or -180, so the test compares the absolute value.
    path.samples = {{{0, 0, 0}, 170}, {{10, 0, 0}, -170}, {{20, 2, 0}, -160}};
    EXPECT_EQ(path.At(0.05).position, (Vector3{5, 0, 0}));
    EXPECT_FLOAT_EQ(std::fabs(path.At(0.05).heading), 180);
    EXPECT_EQ(path.At(0.15).position, (Vector3{15, 1, 0}));
    EXPECT_EQ(path.At(7), path.samples.back()) << "past its end the ghost stays where the run ended";
    EXPECT_EQ(path.At(-1), path.samples.front());
    std::size_t hint = 0;
    // Seen from above, x = 12 is a fifth of the way into the second interval, which is 0.12 s.
    // Measured along the slope it is a quarter, 0.125 s, and the tolerance takes both. The hint
    // ends at 1, the sample that interval starts from.
    EXPECT_NEAR(path.TimeNearest({12, 3, 0}, hint), 0.12, 0.01);
    EXPECT_EQ(hint, 1u);
}

TEST(GhostFileTest, WhatIsWrittenReadsBackBitForBit) {
    GhostPath path;
    path.score = 12;
    // These values need all their digits: -12.000001 is the float next to -12 and would become -12
    // if written with six digits, and 1e-7 would vanish at six decimals. The samples are compared
    // exactly.
    path.samples = {{{-12.000001f, 0.4183f, 1e-7f}, -90.25f},
                    {{-1234.5678f, -0.03125f, 3.3333333f}, 179.99f}};
    std::string why;
    const std::optional<GhostPath> read = GhostFile::Parse(GhostFile::Format(path, kScene), kScene, why);
    ASSERT_TRUE(read) << why;
    EXPECT_EQ(read->score, 12);
    EXPECT_EQ(read->samples, path.samples);
}

// A link planted where the save writes its new file first never leads the ghost into another file.
TEST(GhostFileTest, ASaveNeverWritesThroughALinkPlantedBesideIt) {
    TempDir dir;
    const std::filesystem::path victim = dir / "someone else's file";
    std::ofstream(victim) << "precious";
    const std::filesystem::path ghost = dir / ("settings.sqlite3.ghost-" + std::to_string(kScene));
    std::filesystem::path planted = ghost;
    // The suffix is appended to the file name itself, where a slash operator would have made a
    // path below it.
    planted += ".new";
    std::filesystem::create_symlink(victim, planted);
    GhostPath path;
    path.score = 3;
    path.samples = {{{1, 2, 3}, 45}};
    ASSERT_TRUE(GhostFile::Save(ghost, path, kScene));
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    // The status is that of the entry itself and does not follow links, so a link left in the
    // ghost's place would fail here.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(ghost)));
    std::string why;
    std::ifstream saved(ghost, std::ios::binary);
    const std::optional<GhostPath> read =
        GhostFile::Parse(std::string(std::istreambuf_iterator<char>(saved), {}), kScene, why);
    ASSERT_TRUE(read) << why;
    EXPECT_EQ(read->score, 3);
}

TEST_F(GhostRaceTest, ARunIsKeptAndItsGhostDrivesTheSamePathInTheNextRun) {
    StartRun();
    EXPECT_EQ(race->ghostCar(), nullptr) << "no ghost before the first run";
    const std::vector<GhostPath::Pose> driven = DriveFor(30);
    ASSERT_TRUE(Run().flagCheck) << "the drive itself ended the run";
    // The car must have covered some distance, or matching poses would say little about the path.
    ASSERT_GT(std::fabs(driven.back().position.x - driven.front().position.x), 20) << "the car hardly moved";
    EndRun(4);

    const std::optional<GhostPath> kept = GhostFile::Load(ghostFile, kScene);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->score, 4);
    // The kept run may be longer than the poses noted here, since EndRun plays one more frame.
    ASSERT_GE(kept->samples.size(), driven.size());
    for (std::size_t k = 0; k < driven.size(); ++k)
        ExpectSamePose(driven[k], kept->samples[k], "sample " + std::to_string(k));

    // The next run: the car stands, the ghost drives off from the release along the kept path.
    StartRun();
    ASSERT_NE(race->ghostCar(), nullptr);
    SceneObject& ghost = *race->ghostCar();
    EXPECT_EQ(ghost.GetComponent<Collider>(), nullptr);
    EXPECT_EQ(ghost.GetComponent<Rigidbody>(), nullptr);
    // Each pose is compared before its interval is played, so the first check falls on the release
    // itself. After 20 turns of 0.1 s the ghost's clock is at 2 seconds while the car still stands
    // where sample 0 was taken.
    for (std::size_t k = 0; k < 20; ++k) {
        ExpectSamePose(driven[k],
                       {ghost.transform().position(), CarReadout::HeadingDegrees(ghost.transform())},
                       "ghost at sample " + std::to_string(k));
        DriveFor(1, false);
    }
    // Two seconds standing at the start: two seconds behind the ghost.
    ASSERT_TRUE(race->gap());
    EXPECT_NEAR(*race->gap(), 2.0, 0.15);
    // The last seven bytes are compared: five for the sign, digits, point and space, and two for
    // the Cyrillic letter in UTF-8.
    EXPECT_EQ(race->GapText().substr(race->GapText().size() - 7), "+2.0 с");
}

TEST_F(GhostRaceTest, TheGhostChangesNothingInTheWorld) {
    NewGame();
    StartRun();
    const GhostPath::Pose alone = DriveFor(25).back();
    EndRun(1);
    // Without a kept file the second run would have no ghost either, and the comparison would pass
    // for nothing.
    ASSERT_TRUE(std::filesystem::exists(ghostFile));
    NewGame(); // the same start, to the fixed step's phase
    StartRun();
    ASSERT_NE(race->ghostCar(), nullptr);
    const GhostPath::Pose raced = DriveFor(25).back();
    // The poses must be exactly equal, with no tolerance, as even a slight push from the ghost
    // would count as a change.
    EXPECT_EQ(raced, alone);
}

TEST_F(GhostRaceTest, ABetterRunReplacesTheGhostAndAWorseOrEqualOneDoesNot) {
    struct Case {
        int kept, run;
        bool replaced;
    };
    for (const Case c : {Case{2, 3, true}, Case{3, 2, false}, Case{3, 3, false}, Case{0, 1, true}}) {
        const std::string what = std::to_string(c.kept) + " kept, " + std::to_string(c.run) + " run";
        // The old ghost starts at x = 5000, far from where the car drives, so the first sample
        // tells which path the file holds even when the scores are equal.
        ASSERT_TRUE(GhostFile::Save(ghostFile, StraightPath(c.kept, {5000, 0, 0}, 3), kScene));
        StartRun();
        DriveFor(5);
        EndRun(c.run);
        const std::optional<GhostPath> kept = GhostFile::Load(ghostFile, kScene);
        ASSERT_TRUE(kept) << what;
        EXPECT_EQ(kept->score, c.replaced ? c.run : c.kept) << what;
        EXPECT_EQ(kept->samples.front().position.x == 5000, !c.replaced) << what;
    }
}

TEST_F(GhostRaceTest, ARunLeftBeforeItsEndKeepsNothing) {
    StartRun();
    DriveFor(10);
    // Loading the scene again drops the first run without its Finish being called, and neither run
    // here reaches its end.
    StartRun(); // "Заново" from the pause menu
    DriveFor(2);
    EXPECT_FALSE(std::filesystem::exists(ghostFile));
}

// A good path of three samples with one coordinate of its second replaced.
GhostPath WithSample(float coordinate) {
    // Only the height at index 1 changes, and Format then writes the file around the bad number.
    // The checksum therefore matches, and only a look at the value itself can refuse it.
    GhostPath path = StraightPath(3, {-12, 0, 0}, 40);
    path.samples[1].position.y = coordinate;
    return path;
}

TEST_F(GhostRaceTest, ADamagedOrForeignGhostIsSetAsideWithOneLogLineAndNotRaced) {
    const std::string good = GhostFile::Format(StraightPath(3, {-12, 0, 0}, 40), kScene);
    std::string flipped = good;
    // The fifth sample lies at x = -20. Swapping its minus for a plus keeps the length and still
    // reads as a number, so it is left to the checksum to notice.
    flipped[flipped.find("-20")] = '+';
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"a changed sample", flipped},
        {"cut off", good.substr(0, good.size() / 2)},
        {"another variant's", GhostFile::Format(StraightPath(3, {-12, 0, 0}, 40), kScene + 1)},
        {"not a ghost", "SQLite format 3\n"},
        {"empty", ""},
        {"a NaN sample, checksum and all", GhostFile::Format(WithSample(std::nanf("")), kScene)},
        {"an infinite sample, checksum and all", GhostFile::Format(WithSample(-INFINITY), kScene)},
        {"the checksum line without its newline", good.substr(0, good.size() - 1)},
        {"bytes after the checksum line", good + "0"},
    };
    // Copies from earlier cases stay in the folder, so the expected number rises with each case,
    // from 1 to 9.
    int setAside = 0;
    for (const Case& c : cases) {
        WriteAll(ghostFile, c.text);
        // Only the lines of this case's start may count, as each damaged file is to be mentioned
        // exactly once.
        logLines.clear();
        StartRun();
        EXPECT_EQ(race->ghostCar(), nullptr) << c.what;
        const auto mentions = std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
            return line.find(ghostFile.string()) != std::string::npos;
        });
        EXPECT_EQ(mentions, 1) << c.what;
        EXPECT_FALSE(std::filesystem::exists(ghostFile)) << c.what;
        const std::filesystem::path keptCopy =
            ghostFile.string() + ".set-aside-" + std::to_string(++setAside);
        EXPECT_EQ(ReadAll(keptCopy), c.text) << c.what << ": the set-aside copy holds the file as it was";
        DriveFor(3);
        // Even a run with no points is kept here, because the damaged file is out of the way and
        // there is no ghost left to beat.
        EndRun(0);
        EXPECT_TRUE(GhostFile::Load(ghostFile, kScene)) << c.what << ": the next run is kept afresh";
        std::filesystem::remove(ghostFile);
    }
}

// A second game on a store another game holds saves nothing, its best run neither.
TEST_F(GhostRaceTest, AGameWhoseStoreSavesNothingRacesTheGhostButKeepsNoRun) {
    for (bool hadGhost : {false, true}) {
        SCOPED_TRACE(hadGhost ? "a ghost kept before" : "no ghost yet");
        std::filesystem::remove(ghostFile);
        if (hadGhost) {
            ASSERT_TRUE(GhostFile::Save(ghostFile, StraightPath(1, {-12, 0, 0}, 40), kScene));
        }
        const std::string before = hadGhost ? ReadAll(ghostFile) : "";
        NewGame(false);
        StartRun();
        EXPECT_EQ(race->ghostCar() != nullptr, hadGhost);
        DriveFor(3);
        // Five points would beat the kept ghost's one, so an unchanged file shows that saving was
        // held back and not that the run was worse.
        EndRun(5);
        EXPECT_EQ(std::filesystem::exists(ghostFile), hadGhost);
        if (hadGhost) {
            EXPECT_EQ(ReadAll(ghostFile), before);
        }
    }
}

TEST_F(GhostRaceTest, WithTheSettingOffTheGhostIsHiddenAndNoGapShownButTheBestRunIsStillKept) {
    ASSERT_TRUE(GhostFile::Save(ghostFile, StraightPath(1, {-12, 0, 0}, 40), kScene));
    store.SetInt(GameSettings::Key("snakeGhost"), 0); // read from the store as the scene starts
    StartRun();
    DriveFor(10, false);
    // With the setting off the ghost car still exists and is only inactive, so the test checks
    // both.
    ASSERT_NE(race->ghostCar(), nullptr);
    EXPECT_FALSE(race->ghostCar()->activeSelf());
    EXPECT_FALSE(race->gap());
    EXPECT_EQ(race->GapText(), "");
    // Two points beat the stored one, which shows the run was recorded although nothing of the
    // ghost was shown.
    EndRun(2);
    EXPECT_EQ(GhostFile::Load(ghostFile, kScene)->score, 2);
}

} // namespace
} // namespace kerbside
