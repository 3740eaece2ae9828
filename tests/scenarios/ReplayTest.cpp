/*
 * Plays a scripted game in an offscreen window while recording its input, then replays that
 * recording through the built executable and compares the results. ScriptedPlayer acts just before
 * the game collects its events and speaks to it through SDL's queue, so its presses take the same
 * way in as real ones. The file a run records is the input of the next one, so the played game
 * must end before the replays start. The remaining tests record a short game with the executable
 * and check how damaged files, conflicting options and the end of a recording are handled.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/GameRunner.hpp"
#include "app/autopilot/RouteFollower.hpp"
#include "app/recording/InputRecorder.hpp"
#include "app/recording/RecordingFormat.hpp"
#include "core/AdvertCard.hpp"
#include "core/Button.hpp"
#include "core/Engine.hpp"
#include "core/GuiOverlay.hpp"
#include "core/Time.hpp"
#include "hub/Controller.hpp"
#include "hud/AdvertCardView.hpp"
#include "hud/HudLayout.hpp"
#include "physics/Rigidbody.hpp"
#include "platform/GameWindow.hpp"
#include "scenes/CityRoutes.hpp"
#include "scenes/CityScene.hpp"
#include "support/ProcessRunner.hpp"
#include "support/TempDir.hpp"

namespace kerbside {
namespace {

const std::string kExecutable = KERBSIDE_EXECUTABLE;

// Reads in binary so that two files can be compared byte for byte. A file that cannot be opened
// gives an empty string, just as an empty file does.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Expects one JSON value per line. The newline that ends the last line adds no element, but a
// blank line in between would make the parser throw.
std::vector<nlohmann::json> EventLines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Each event must have an "event" key, since operator[] on a const JSON object cannot add a
// missing one.
int CountEvents(const std::vector<nlohmann::json>& events, const std::string& name) {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [&](const nlohmann::json& e) { return e["event"] == name; }));
}

// A player at the keyboard, the mouse and the touch screen of the offscreen window, acting on what
// the game shows: pauses with a finger and continues with a click, closes the first-start help with Enter,
// takes a request with a click, looks round with the mouse, closes any advert card, and drives to the
// passenger with the arrow keys.
class ScriptedPlayer {
  public:
    // One call makes at most one step of the script, chosen by m_step and the time, so it has to
    // be called again frame after frame. An open advert card is dealt with before the script and
    // holds it up.
    void Act() {
        if (!Controller::I || GuiOverlay::screenWidth() <= 0)
            return;
        Controller& hub = *Controller::I;
        // The continue button has to be clicked while the game is paused, so the script's times
        // need a clock that a pause does not stop.
        const double t = Time::unscaledTimeAsDouble();
        HudLayout layout(GuiOverlay::screenWidth(), GuiOverlay::screenHeight());
        // The start is taken once, when the car first exists; farthest is measured from it.
        if (hub.rb && !m_started) {
            m_start = hub.rb->gameObject().transform().position();
            m_started = true;
        }
        if (AdvertCard::showing()) {
            // A player takes a moment to find the close button (the world and its clocks wait).
            double shown = AdvertCard::current().shownSeconds;
            // While the card cannot be closed this keeps moving up to the card's own time, so it
            // ends as the last moment before closing was possible. If that is 5.0 s, the click
            // comes once the card has been shown for more than 6.5 s.
            if (!AdvertCard::canClose())
                m_closableAt = shown;
            else if (shown > m_closableAt + 1.5)
                Click(AdvertCardView::CloseButton(layout));
            // Nothing below runs while a card is up, so arrow keys already held stay held until
            // driving resumes.
            return;
        }
        // Each step waits for its button to be visible as well as for its time, so a slow start
        // delays the script instead of sending presses to a button that is not there.
        if (m_step == 0 && t > 0.5 && Shows(hub.pauseButton)) {
            Touch(layout.RectOf(*hub.pauseButton), layout);
            m_step = 2;
        } else if (m_step == 2 && t > 1.2 && Shows(hub.continueButton)) {
            Click(layout.RectOf(*hub.continueButton));
            m_step = 3;
        } else if (m_step == 3 && t > 1.4 && Engine::Current().Find("CloseInformationButton")) {
            // The first-start help is up: read it and close it with Enter (its button has the focus)
            // before driving, so the recording holds a press of the keyboard's focus too.
            Key(SDL_SCANCODE_RETURN, true);
            // The step does not advance here: Enter is sent again on later calls for as long as
            // the help is found, and the request below has to wait until it is gone.
            Key(SDL_SCANCODE_RETURN, false);
        } else if (m_step == 3 && t > 1.6 && Shows(hub.requestButton)) {
            Click(layout.RectOf(*hub.requestButton));
            // The mouse movement is queued after the click, so the recording holds a look round as
            // well as presses.
            Look(40, -10);
            m_step = 4;
        } else if (m_step == 4) {
            Drive(hub);
        }
        if (hub.rb)
            farthest =
                std::max(farthest, (hub.rb->gameObject().transform().position() - m_start).magnitude());
    }

    // The greatest straight-line distance from the start, not the length of the way driven, so
    // coming back does not lower it.
    float farthest = 0;

  private:
    static bool Shows(const Ref<Button>& b) { return b && b->gameObject().activeInHierarchy(); }

    // Steers by the same route finder and follower types the game's own code provides, but turns
    // their command into key presses. The goal is the destination once the trip is heading there,
    // and the passenger's marker before that.
    void Drive(Controller& hub) {
        Ref<SceneObject> target = hub.trip.toDestination() ? hub.destination : hub.passengerMarker;
        if (!target || !target->activeInHierarchy() || !hub.rb) {
            // With nowhere to go, all four keys are released; otherwise the last ones pressed
            // would keep driving the car.
            SetKeys(false, false, false, false);
            return;
        }
        Transform& car = hub.rb->gameObject().transform();
        Vector3 goal = target->transform().position();
        // The route is found afresh after more than one second of game time, as the car may have
        // strayed from it, and at once when the follower has none.
        if (Time::timeAsDouble() - m_routeAt > 1.0 || !m_follower.hasRoute()) {
            m_follower.SetRoute(m_routes.Find(car.position(), goal, CityLayout::HeadingOf(car.forward())));
            m_routeAt = Time::timeAsDouble();
        }
        // Speed along the car's nose, from m/s to km/h: 10 m/s gives 36, and rolling backwards
        // gives a negative number.
        float kmh = Vector3::Dot(hub.rb->velocity(), car.forward()) * 3.6f;
        DriveCommand c = m_follower.Update(car.position(), car.forward(), kmh);
        // A key is only up or down, so small commands are dropped: a horizontal of 0.2 presses
        // neither side, 0.4 presses right. Opposite keys cannot both be wanted, because each pair
        // tests one value against limits of opposite sign.
        SetKeys(c.vertical > 0.3f, c.vertical < -0.3f, c.horizontal<-0.25f, c.horizontal> 0.25f);
    }

    // Sends an event only for a key whose state changes. A key not seen before reads as released
    // from the map, so no release is sent for a key that was not pressed.
    void SetKeys(bool up, bool down, bool left, bool right) {
        const std::pair<SDL_Scancode, bool> keys[] = {{SDL_SCANCODE_UP, up},
                                                      {SDL_SCANCODE_DOWN, down},
                                                      {SDL_SCANCODE_LEFT, left},
                                                      {SDL_SCANCODE_RIGHT, right}};
        for (auto [code, wanted] : keys)
            if (m_held[code] != wanted)
                Key(code, wanted);
    }

    // SDL copies the event into its queue, so a local one is enough. The held state is updated
    // here too, which keeps SetKeys right about keys sent directly, such as Enter.
    void Key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
        m_held[code] = down;
    }

    // Press and release go into the queue together, both at the centre of the rectangle, in window
    // coordinates.
    static void Click(const ScreenRect& r) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<Sint32>(r.centreX());
            e.button.y = static_cast<Sint32>(r.centreY());
            SDL_PushEvent(&e);
        }
    }

    // SDL gives finger positions as fractions of the window, unlike the mouse: x = 640 on a screen
    // 1280 wide is sent as 0.5.
    static void Touch(const ScreenRect& r, const HudLayout& layout) {
        for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.touchId = 1;
            // Too large for 32 bits, so the id only comes through the recording whole if it is
            // kept in 64. The replay test searches the recording for this same number.
            e.tfinger.fingerId = 40000000001LL;
            e.tfinger.x = r.centreX() / layout.screenWidth();
            e.tfinger.y = r.centreY() / layout.screenHeight();
            e.tfinger.pressure = 1;
            SDL_PushEvent(&e);
        }
    }

    // The relative fields carry the movement, here to the right and, as SDL's y grows downwards,
    // up.
    static void Look(int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = 700;
        e.motion.y = 300;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        SDL_PushEvent(&e);
    }

    // 0 waits to pause, 2 to continue, 3 to close the help and take the request, and 4 drives.
    int m_step = 0;
    std::map<SDL_Scancode, bool> m_held;
    CityRoutes m_routes{CityScene::Layout()};
    RouteFollower m_follower;
    // Far enough in the past that the first call of Drive always finds a route.
    double m_routeAt = -1e9;
    Vector3 m_start;
    bool m_started = false;
    double m_closableAt = 0;
};

bool CanOpenAWindow(std::string& why) {
    // An overwrite flag of 0 keeps a video driver already chosen in the environment, while the
    // sound driver below is always replaced. Both must be set before SDL starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return GameWindow::Open(WindowOptions{}, why) != nullptr;
}

// The windowed game runs inside the test, where the player can reach its objects; the replays run
// as separate processes and are given only the recording and their output files. They must
// therefore arrive at the same game from what the recording holds.
TEST(Replay, AWindowedGameReplaysToTheSameEventsHeadlessAndInAWindow) {
    std::string why;
    if (!CanOpenAWindow(why))
        GTEST_SKIP() << "no offscreen window here: " << why;
    TempDir dir;
    RunOptions played;
    played.scene = 1;
    played.sceneGiven = true;
    played.seed = 7;
    played.seedGiven = true;
    played.seconds = 30;
    played.store = (dir / "store.sqlite3").string();
    played.events = (dir / "played.jsonl").string();
    played.report = (dir / "played.json").string();
    played.record = (dir / "game.rec").string();
    // Declared outside the block because the runner's callback refers to it and its farthest is
    // read after the run.
    ScriptedPlayer player;
    {
        // The runner is destroyed at the end of the block, before its output files are read and
        // replayed.
        GameRunner runner(played);
        runner.SetBeforeEvents([&](long long) { player.Act(); });
        ASSERT_EQ(runner.Run(), 0);
    }
    // Guards against a match that proves little: two games in which the car stood still would also
    // agree.
    EXPECT_GT(player.farthest, 20) << "the arrow keys drove the taxi";

    test::ProcessResult replay = test::RunProcess(kExecutable, {"--headless", "--replay", played.record,
                                                                "--events", (dir / "replayed.jsonl").string(),
                                                                "--report", (dir / "replayed.json").string(),
                                                                "--record", (dir / "again.rec").string()});
    ASSERT_EQ(replay.exitCode, 0) << replay.standardError;
    // The replay records its own input again, and the two recordings must match byte for byte.
    EXPECT_EQ(ReadAll(dir / "again.rec"), ReadAll(played.record))
        << "what reached the game in the replay is what reached it in the window";

    std::vector<nlohmann::json> events = EventLines(dir / "played.jsonl");
    EXPECT_EQ(CountEvents(events, "request"), 1) << "the click on the request button";
    EXPECT_NE(ReadAll(played.record).find("[\"down\",40000000001,"), std::string::npos)
        << "the finger on the pause button";
    EXPECT_EQ(CountEvents(events, "passenger_placed"), 1);
    // Event logs are compared as raw text, so order, frame numbers and number formatting count
    // too.
    EXPECT_EQ(ReadAll(dir / "replayed.jsonl"), ReadAll(dir / "played.jsonl"));
    nlohmann::json a = nlohmann::json::parse(ReadAll(dir / "played.json"));
    nlohmann::json b = nlohmann::json::parse(ReadAll(dir / "replayed.json"));
    // Only these values of the report are compared, each under its own trace so that a failure
    // names the key.
    for (const char* key : {"frames", "game_seconds", "physics_steps", "scene", "coins", "car_position"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(a[key], b[key]);
    }

    // Watched in a window (at the pace it was played, so only its start: up to a little past the
    // request, however many frames the window drew before it), it goes the same way.
    long long watched = 150;
    // A request logged at frame 110 makes the watched run 140 frames long; with no request the 150
    // stands.
    for (const nlohmann::json& e : events)
        if (e["event"] == "request") {
            watched = e["frame"].get<long long>() + 30;
            break;
        }
    // Paced in real time, this run sometimes ends while a graphics or sound thread still holds a few
    // bytes from a system library already unloaded: the leak check cannot name it to let it pass, and
    // leaks are not what this replay is about.
    test::ProcessResult window =
        test::RunProcess(kExecutable,
                         {"--replay", played.record, "--frames", std::to_string(watched), "--events",
                          (dir / "watched.jsonl").string()},
                         {"ASAN_OPTIONS=detect_leaks=0:alloc_dealloc_mismatch=0"});
    ASSERT_EQ(window.exitCode, 0) << window.standardError;
    // The played events below the frame limit are what the shorter run is expected to log,
    // compared as parsed values.
    std::vector<nlohmann::json> start;
    for (const nlohmann::json& e : events)
        if (e["frame"].get<long long>() < watched)
            start.push_back(e);
    EXPECT_EQ(EventLines(dir / "watched.jsonl"), start);
    EXPECT_GE(CountEvents(start, "request"), 1) << "the start shows the request taken";
}

// A recording of a few seconds made by the executable itself, for the tests below to spoil.
std::string GoodRecording(const TempDir& dir) {
    // Tests that ignore the returned text open the file by this name in the same folder.
    auto path = dir / "good.rec";
    test::ProcessResult r =
        test::RunProcess(kExecutable, {"--headless", "--scene", "1", "--frames", "30", "--store",
                                       (dir / "s.sqlite3").string(), "--record", path.string()});
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(r.exitCode, 0) << r.standardError;
    return ReadAll(path);
}

// One way to spoil a recording: make puts something, or nothing, at a path that has been cleared,
// and reason is a piece of the message the program must then print.
struct BadRecording {
    const char* name;
    std::function<void(const std::filesystem::path&, const std::string& good)> make;
    const char* reason;
};

void Write(const std::filesystem::path& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the program is started.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Replay, ABadRecordingIsRefusedInOneLineBeforeAnyFileIsWritten) {
    TempDir dir;
    const std::string good = GoodRecording(dir);
    ASSERT_FALSE(good.empty());
    // Three bytes before the first line end past the middle. The changed byte thus lies before the
    // newline and leaves the line breaks as they were.
    const size_t middle = good.find('\n', good.size() / 2) - 3;
    const BadRecording cases[] = {
        {"another game version",
         [](const std::filesystem::path& p, const std::string&) {
             // Written by the real recorder with one frame, so the version is what sets this file
             // apart.
             RecordingHeader h;
             h.format = RecordingFormat::kFormat;
             h.gameVersion = "0.0";
             h.scene = 1;
             InputRecorder recorder;
             recorder.Open(p.string(), h);
             recorder.Write(FrameInput{1.0 / 60, {}, {}});
         },
         "recorded by Kerbside 0.0"},
        {"another format",
         [](const std::filesystem::path& p, const std::string& g) {
             // The text replaced is 10 characters long and so is the new one, which leaves the
             // rest of the file unchanged.
             Write(p, std::string(g).replace(g.find("\"format\":1"), 10, "\"format\":9"));
         },
         "format 9"},
        {"truncated",
         [](const std::filesystem::path& p, const std::string& g) { Write(p, g.substr(0, g.size() / 2)); },
         "cut off"},
        {"a flipped byte",
         [&](const std::filesystem::path& p, const std::string& g) {
             std::string t = g;
             // Flips the lowest bit, turning a '0' into a '1' for example; the file keeps its
             // length.
             t[middle] ^= 0x01;
             Write(p, t);
         },
         "damaged"},
        {"empty", [](const std::filesystem::path& p, const std::string&) { Write(p, ""); }, "empty"},
        {"not a recording",
         [](const std::filesystem::path& p, const std::string&) { Write(p, "{\"frames\": 300}\n"); },
         "not a Kerbside input recording"},
        {"a directory",
         [](const std::filesystem::path& p, const std::string&) { std::filesystem::create_directory(p); },
         "not a file"},
        {"missing", [](const std::filesystem::path&, const std::string&) {}, "no such file"},
    };
    for (const BadRecording& c : cases) {
        SCOPED_TRACE(c.name);
        auto bad = dir / "bad.rec";
        // The cases share one path, and one of them leaves a directory there. The last needs
        // nothing to be there at all.
        std::filesystem::remove_all(bad);
        c.make(bad, good);
        auto events = dir / "e.jsonl", report = dir / "r.json", record = dir / "again.rec";
        test::ProcessResult r = test::RunProcess(kExecutable, {"--headless", "--replay", bad.string(),
                                                               "--events", events.string(), "--report",
                                                               report.string(), "--record", record.string()});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(std::count(r.standardError.begin(), r.standardError.end(), '\n'), 1) << r.standardError;
        EXPECT_NE(r.standardError.find(c.reason), std::string::npos) << r.standardError;
        // The output paths are shared as well, so a file left by one case would also fail those
        // after it.
        EXPECT_FALSE(std::filesystem::exists(events));
        EXPECT_FALSE(std::filesystem::exists(report));
        EXPECT_FALSE(std::filesystem::exists(record));
    }
}

// All but one case add to a replay something the recording already settles; the other records
// while the autopilot drives. Even the scene the recording was made with is refused.
TEST(Replay, OptionsThatTheRecordingDecidesAreRefusedWithIt) {
    TempDir dir;
    GoodRecording(dir);
    const std::string rec = (dir / "good.rec").string();
    const std::vector<std::vector<std::string>> cases = {
        {"--replay", rec, "--autopilot"},        {"--record", rec, "--autopilot"},
        {"--replay", rec, "--seed", "2"},        {"--replay", rec, "--scene", "1"},
        {"--replay", rec, "--camera", "1"},      {"--replay", rec, "--store", "x.db"},
        {"--replay", rec, "--config", "c.json"},
    };
    // Taken by copy, because the list is const and each case still needs its --headless.
    for (auto args : cases) {
        args.push_back("--headless");
        SCOPED_TRACE(testing::PrintToString(args));
        test::ProcessResult r = test::RunProcess(kExecutable, args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(std::count(r.standardError.begin(), r.standardError.end(), '\n'), 1) << r.standardError;
    }
}

TEST(Replay, TheReplayEndsWithItsLastFrame) {
    TempDir dir;
    GoodRecording(dir);
    auto report = dir / "r.json";
    test::ProcessResult r = test::RunProcess(
        kExecutable, {"--headless", "--replay", (dir / "good.rec").string(), "--report", report.string()});
    ASSERT_EQ(r.exitCode, 0) << r.standardError;
    nlohmann::json j = nlohmann::json::parse(ReadAll(report));
    EXPECT_EQ(j["frames"], 30);
    // 30 frames of 1/60 s make half a second.
    EXPECT_NEAR(j["game_seconds"].get<double>(), 0.5, 1e-9);
    // Another stop condition that comes first still ends it.
    r = test::RunProcess(kExecutable, {"--headless", "--replay", (dir / "good.rec").string(), "--frames",
                                       "12", "--report", report.string()});
    ASSERT_EQ(r.exitCode, 0) << r.standardError;
    // The limit of 12 comes before the recording's 30 frames run out. The report is the same file,
    // written anew by this run.
    EXPECT_EQ(nlohmann::json::parse(ReadAll(report))["frames"], 12);
}

} // namespace
} // namespace kerbside
