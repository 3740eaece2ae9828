/*
 * Carries one run of the game from checked options to an exit code. Run refuses bad input before
 * it plays anything, then installs the shared state, loads the scene and hands over to a headless
 * or a windowed loop. Both loops obtain a frame's length and input, record them, step the game and
 * trace the result, until ShouldStop says so. A replay feeds the same path from a file in place of
 * the player. Settings, input, time and events are process-wide state, so the order of set-up and
 * tear-down matters here.
 */
#include "app/GameRunner.hpp"

#include "app/feedback/GameFeedbackSource.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/EventWriter.hpp"
#include "app/GameSounds.hpp"
#include "app/OutputFiles.hpp"
#include "app/PlayLog.hpp"
#include "app/RunEvents.hpp"
#include "app/StopSignals.hpp"
#include "app/TraceWriter.hpp"
#include "app/autopilot/Autopilot.hpp"
#include "app/ghost/GhostFile.hpp"
#include "app/ghost/GhostRace.hpp"
#include "app/recording/InputRecorder.hpp"
#include "app/recording/RecordingFormat.hpp"
#include "audio/SoundMixer.hpp"
#include "car/CameraSwitcher.hpp"
#include "car/PlayerCar.hpp"
#include "core/AdvertCard.hpp"
#include "core/Application.hpp"
#include "core/Button.hpp"
#include "core/Engine.hpp"
#include "core/EventLog.hpp"
#include "core/Input.hpp"
#include "core/Log.hpp"
#include "core/Random.hpp"
#include "core/Time.hpp"
#include "core/Transform.hpp"
#include "core/lang/Texts.hpp"
#include "hub/Controller.hpp"
#include "hub/SceneNumbers.hpp"
#include "hud/CarReadout.hpp"
#include "hud/HudReadout.hpp"
#include "hud/MinimapProjection.hpp"
#include "hud/PointerRouter.hpp"
#include "hud/TurnCueBell.hpp"
#include "physics/Physics.hpp"
#include "physics/Rigidbody.hpp"
#include "platform/GameWindow.hpp"
#include "platform/UrlOpener.hpp"
#include "render/ViewPoint.hpp"
#include "scenes/AssetError.hpp"
#include "scenes/AssetFolder.hpp"
#include "scenes/BackOnTheRoad.hpp"
#include "scenes/CityLayout.hpp"
#include "scenes/CityRoutes.hpp"
#include "scenes/CityScene.hpp"
#include "scenes/GameScenes.hpp"
#include "services/GameSettings.hpp"
#include "services/OperatorSettings.hpp"
#include "services/SqliteSettingsStore.hpp"
#include "taxi/GetTaxiRequest.hpp"
#include "taxi/TaxiEvents.hpp"
#include "traffic/TrafficStats.hpp"

namespace kerbside {
namespace {

using Clock = std::chrono::steady_clock;

// The steady clock does not jump when the system time is changed, so measured durations cannot
// turn negative.
double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

nlohmann::ordered_json TrafficSection(const TrafficStats& stats) {
    return {{"in_play_avg", stats.InPlayAverage()},
            {"in_play_max", stats.inPlayMax},
            {"spawned", stats.spawned},
            {"hidden_far", stats.hiddenFar},
            {"hidden_dead_end", stats.hiddenDeadEnd},
            {"hidden_stuck", stats.hiddenStuck},
            {"hidden_out_of_sight", stats.hiddenOutOfSight},
            {"obstacles_backed_off", stats.obstaclesBackedOff},
            {"destroyed", stats.destroyed},
            {"stops_at_red", stats.stopsAtRed},
            {"goes_at_green", stats.goesAtGreen},
            {"stopped_at_red", stats.stoppedAtRedSeconds},
            {"longest_standstill_s", stats.longestStandstillSeconds},
            {"longest_wait_for_player_s", stats.longestWaitForPlayerSeconds},
            {"longest_quiet_near_player_s", stats.longestQuietNearPlayerSeconds},
            {"deadlocks_broken", stats.deadlocksBroken},
            {"collisions_with_player", stats.collisionsWithPlayer}};
}

} // namespace

GameRunner::GameRunner(RunOptions options) : m_options(std::move(options)) {}

// The sink goes first because its callback points at this object. The recorder, ghost and
// autopilot go before the engine, and the settings store is uninstalled after it, so code that
// runs while the engine is torn down still finds a store. The test of the sink covers a run that
// was refused before Prepare.
GameRunner::~GameRunner() {
    if (m_eventSink)
        EventLog::RemoveSink(m_eventSink);
    m_recorder.reset();
    m_ghost.reset();
    m_autopilot.reset();
    m_engine.reset();
    SettingsStore::Install(nullptr);
    if (!m_options.log.empty())
        Log::ToFile("");
}

// Checks without creating or opening anything, so a run refused later has not touched the path. An
// empty path means the option was not given and passes. A file that does not exist yet passes too,
// as long as its folder does.
bool GameRunner::CheckOutputFile(const std::string& option, const std::string& path, std::string& error) {
    if (path.empty())
        return true;
    namespace fs = std::filesystem;
    std::error_code failure;
    const fs::path file(path);
    // A bare name such as run.json has no parent part, so the current folder is checked for it.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, failure)) {
        error = "kerbside: " + option + " " + CommandLine::Quoted(path) + ": there is no folder " +
                CommandLine::Quoted(folder.string());
        return false;
    }
    if (fs::is_directory(file, failure)) {
        error = "kerbside: " + option + " " + CommandLine::Quoted(path) + " is a folder, not a file";
        return false;
    }
    return true;
}

// The data folder beside the executable (an install, moved or not, or the build tree) unless one is
// named; the build's own assets folder when neither is there.
bool GameRunner::ChooseAssetFolder(std::string& error) {
    // A folder named by the user must be right: a wrong one refuses the run instead of falling
    // back to the folder beside the executable.
    if (!m_options.assets.empty()) {
        if (!AssetFolder::HoldsAssets(m_options.assets)) {
            error = "kerbside: --assets " + CommandLine::Quoted(m_options.assets) +
                    " is not the game's data folder (it has no city.json)";
            return false;
        }
        AssetFolder::Use(m_options.assets);
    } else if (auto beside = AssetFolder::BesideExecutable(AssetFolder::RunningExecutable())) {
        AssetFolder::Use(*beside);
    }
    return true;
}

// Called after the asset folder is chosen, as the first line names it.
bool GameRunner::StartLog(std::string& error) {
    if (!m_options.log.empty() && !Log::ToFile(m_options.log)) {
        error = "kerbside: cannot write the log file " + CommandLine::Quoted(m_options.log);
        return false;
    }
    Log::Line("kerbside " + RecordingFormat::GameVersion() + ", assets: " + AssetFolder::Path().string());
    return true;
}

// The asset folder is settled first because the later steps read from it. The scenes are
// registered before the scene number is looked up, and LoadReplay has already run, so the scene
// tested here may be the one a recording asks for.
bool GameRunner::CheckInputs(std::string& error) {
    if (!ChooseAssetFolder(error))
        return false;
    GameScenes::RegisterAll();
    if (!Engine::SceneExists(m_options.scene)) {
        error = "kerbside: there is no scene " + std::to_string(m_options.scene) + " (" +
                GameScenes::Describe() + ")";
        return false;
    }
    if (m_options.headless && !m_options.screenshot.empty()) {
        error = "kerbside: --screenshot needs a window; a headless run draws nothing";
        return false;
    }
    if (!CheckOutputFile("--events", m_options.events, error) ||
        !CheckOutputFile("--log", m_options.log, error) ||
        !CheckOutputFile("--report", m_options.report, error) ||
        !CheckOutputFile("--screenshot", m_options.screenshot, error) ||
        !CheckOutputFile("--trace", m_options.trace, error) ||
        !CheckOutputFile("--record", m_options.record, error))
        return false;
    std::string configPath =
        m_options.config.empty() ? GameScenes::DefaultOperatorSettingsPath() : m_options.config;
    // A replay takes the operator settings kept in its header and does not read the settings file,
    // so a change to that file cannot alter how the recording plays out.
    if (m_replay) {
        OperatorSettings::SetCurrent(m_replay->header().operatorSettings);
    } else if (!OperatorSettings::Load(configPath, error)) {
        error = "kerbside: " + error;
        return false;
    }
    // The city's routes are built now, not on first use, so an unreadable layout refuses the run
    // with a message instead of ending it in the middle of play.
    try {
        GameScenes::CheckAssets();
        m_cityRoutes = std::make_unique<CityRoutes>(CityScene::Layout());
    } catch (const AssetError& e) {
        // An AssetError brings its own explanation and is passed on as it is; other exceptions are
        // given a sentence that says what was being read.
        error = std::string("kerbside: ") + e.what();
        return false;
    } catch (const std::exception& e) {
        error = std::string("kerbside: the game's assets cannot be read (") + e.what() + ")";
        return false;
    }
    return true;
}

// A replay plays on the settings the recording started with, in memory: the player's store is not
// touched, and the replay goes the same way wherever it runs.
bool GameRunner::OpenStore(std::string& error) {
    // The file store pointer is left unset on this path. StoreNotice and the ghost race both take
    // that as the sign that nothing is to be saved.
    if (m_replay) {
        m_stores.OpenCopies(m_replay->header().store);
        return true;
    }
    const std::filesystem::path storePath =
        m_options.store.empty() ? SqliteSettingsStore::DefaultPath() : std::filesystem::path(m_options.store);
    if (!m_stores.OpenFiles(storePath, PlayerStores::PreferencesPath(m_options.preferences, m_options.store),
                            m_options.headless, error))
        return false;
    m_fileStore = m_stores.progressFile();
    return true;
}

// Prints its own error, unlike the checks that fill an error string, so Run returns at once
// without printing again.
bool GameRunner::LoadReplay() {
    std::string error;
    m_replay = InputRecording::Load(m_options.replay, error);
    if (!m_replay) {
        std::fprintf(stderr, "%s\n",
                     CommandLine::OneLine("kerbside: cannot replay " + CommandLine::Quoted(m_options.replay) +
                                          ": " + error)
                         .c_str());
        return false;
    }
    const RecordingHeader& header = m_replay->header();
    // The header replaces the seed, scene and camera in the options, so the rest of the run needs
    // no special case for them. The command line has already refused these options beside
    // --replay, so no choice of the user is lost.
    m_options.seed = header.seed;
    m_options.scene = header.scene;
    m_options.camera = header.camera;
    return true;
}

// Runs after the stores are open and the settings are loaded, because the header stores both, and
// before the first scene is loaded. Recording a replay carries the original's advert rule along,
// since ClosesAdvertsItself answers from the replayed header.
bool GameRunner::StartRecording() {
    // The values are given by position, so their order has to match the fields of RecordingHeader.
    RecordingHeader header{RecordingFormat::kFormat, RecordingFormat::GameVersion(),
                           m_options.seed,           m_options.scene,
                           m_options.camera,         ClosesAdvertsItself(),
                           m_stores.startValues(),   OperatorSettings::Current()};
    m_recorder = std::make_unique<InputRecorder>();
    if (m_recorder->Open(m_options.record, header))
        return true;
    std::fprintf(
        stderr, "%s\n",
        CommandLine::OneLine("kerbside: cannot write the recording " + CommandLine::Quoted(m_options.record))
            .c_str());
    return false;
}

// Puts the next recorded frame into the pointer router and the input state and returns its length
// in seconds. On a read error it returns 0 and sets m_replayBroken; both loops test that flag
// before they record or step, so a damaged frame is not played.
double GameRunner::FeedReplayFrame(PointerRouter& pointers) {
    FrameInput& frame = m_replayFrame; // kept, so that reading into it allocates nothing
    std::string error;
    if (!m_replay->NextFrame(frame, error)) {
        std::fprintf(stderr, "%s\n",
                     CommandLine::OneLine("kerbside: cannot replay " + CommandLine::Quoted(m_options.replay) +
                                          ": " + error)
                         .c_str());
        m_replayBroken = true;
        return 0;
    }
    pointers.BeginFrame();
    for (const PointerEvent& e : frame.pointers)
        pointers.Handle(e);
    pointers.EndFrame();
    // Restoring comes after the taps are handled, so the recorded controls have the last word over
    // anything handling a tap may have set.
    Input::Restore(frame.controls);
    return frame.seconds;
}

// Has to run after the input for the frame is in place and before StepFrame, so that the file
// holds what the game is about to see. A headless run without a replay passes no router and
// records no pointer events.
void GameRunner::RecordFrame(double frameSeconds, const PointerRouter* pointers) {
    if (!m_recorder)
        return;
    FrameInput frame{frameSeconds, Input::Capture(), {}};
    if (pointers)
        frame.pointers = pointers->frameEvents();
    m_recorder->Write(frame);
}

// Sets up the process-wide state the first scene depends on: the random seed, fresh traffic
// counts, the settings store and the language all come before the engine and before LoadSceneNow.
// Seeding later would let a scene draw numbers that do not follow from the seed.
void GameRunner::Prepare() {
    Random::Seed(m_options.seed);
    TrafficStats::Current().Reset();
    SettingsStore::Install(&m_stores.game());
    // The first scene is built in the player's language.
    Texts::SetLanguage(GameSettings::Load(m_stores.game()).language);

    m_engine = std::make_unique<Engine>();
    Physics::Install(*m_engine);
    // Deliveries are counted in every kind of run, because ShouldStop compares them with --trips;
    // play lines are printed by headless runs only. An event that has no play line yields an empty
    // string and prints nothing.
    m_eventSink = EventLog::AddSink([this](const EventLog::Event& e) {
        if (TaxiEvents::kDelivery.Is(e))
            ++m_deliveries;
        if (m_options.headless) {
            std::string line = PlayLog::LineFor(e, Time::timeAsDouble());
            if (!line.empty())
                std::printf("%s\n", line.c_str());
        }
    });
    // Ghosts are kept beside the player's own store; a replay plays on a copy and keeps none.
    // A game that saves nothing (another game holds the store) races the ghost but keeps no new one.
    m_ghost = std::make_unique<GhostRace>(m_fileStore ? m_fileStore->Path() : std::filesystem::path(),
                                          [store = m_fileStore] { return store && store->IsSaving(); });
    m_engine->SetSceneLoadedHook([](int index) { RunEvents::kSceneLoaded.Emit(index); });
    if (m_options.autopilot) {
        m_autopilot = std::make_unique<Autopilot>();
        if (m_options.autopilotKeys)
            m_autopilot->UseKeys();
        // The arguments change places here: the autopilot passes from, heading, to, while the
        // city's finder takes from, to, heading.
        m_autopilot->SetRouteFinder([this](Vector3 from, float heading, Vector3 to) {
            return m_cityRoutes->Find(from, to, heading);
        });
    }
}

// Returns the exit code. The first failure decides it: later steps change the code only while it
// is still 0, so a broken replay does not hide a store that could not be saved. The steps after
// the game still run after a failure, apart from the report when the window did not open.
int GameRunner::Run() {
    // From here a Ctrl+C or a kill ends the run as its time being up does.
    m_stopSignals = std::make_unique<StopSignals>();
    // Everything is checked before any output file is created, so a refused run leaves them as
    // they were.
    std::string error;
    Log::SetVerbose(m_options.verbose);
    // A recording is checked whole first: it says which scene and seed the run plays.
    if (!m_options.replay.empty() && !LoadReplay())
        return kRefused;
    OutputFiles outputs;
    // The order counts, since the first failure ends the chain. Inputs are checked before outputs,
    // clashing names are found before the paths are tried for writing, and the log and the store,
    // which are real files of the player, are opened last.
    if (!CheckInputs(error) || !CheckOutputs(outputs, error) || !outputs.CheckWritable(error) ||
        !StartLog(error) || !OpenStore(error)) {
        std::fprintf(stderr, "%s\n", CommandLine::OneLine(error).c_str());
        return kRefused;
    }
    // Reached only with the whole chain above passed; a refused run drops the outputs object
    // without this call.
    outputs.Keep();
    // Opened before Prepare and the scene load, so its sink is there in time for the event of the
    // first scene. On an early return the writer's destructor removes the sink and closes the
    // file.
    auto events = std::make_unique<EventWriter>();
    if (!m_options.events.empty() && !events->Open(m_options.events, error)) {
        std::fprintf(stderr, "%s\n", CommandLine::OneLine(error).c_str());
        return kRefused;
    }
    if (!m_options.trace.empty()) {
        m_trace = std::make_unique<TraceWriter>();
        if (!m_trace->Open(m_options.trace)) {
            std::fprintf(stderr, "%s\n",
                         CommandLine::OneLine("kerbside: cannot write the trace file " +
                                              CommandLine::Quoted(m_options.trace))
                             .c_str());
            return kRefused;
        }
    }
    Prepare();
    if (!m_options.record.empty() && !StartRecording())
        return kRefused;
    m_engine->LoadSceneNow(m_options.scene);
    // A camera of -1 leaves the scene's own view. A scene without a switcher, for which the search
    // finds nothing, ignores the option.
    if (m_options.camera >= 0)
        if (auto* switcher = m_engine->FindComponent<CameraSwitcher>(true))
            switcher->Select(m_options.camera);
    int code = m_options.headless ? RunHeadless() : RunWindowed();
    // Progress the file could not take is lost: the run says what (in the log) and fails.
    if (!m_stores.Finish() && code == 0)
        code = kOutputFailed;
    if (code == 0 && m_replayBroken)
        code = kRunFailed;
    if (m_recorder && m_recorder->full())
        std::fprintf(stderr, "kerbside: the recording is as long as a recording may be; the run ends here\n");
    if (m_recorder && !m_recorder->Finish()) {
        std::fprintf(stderr, "%s\n",
                     CommandLine::OneLine("kerbside: cannot write the recording " +
                                          CommandLine::Quoted(m_options.record) + " (" +
                                          m_recorder->failure() + ")")
                         .c_str());
        if (code == 0)
            code = kOutputFailed;
    }
    if (code == kRefused)
        return code; // no window: nothing was played, so nothing to report
    // An output file that could not be written fails the run, even when the play went well.
    const bool reportWritten = WriteReport();
    // The report, events and trace are each finished into a variable before the results are
    // combined. Joined directly by &&, a failed report would leave the other two files unclosed at
    // this point.
    const bool eventsWritten = events->Close();
    const bool traceWritten = !m_trace || m_trace->Close();
    return code == 0 && !(reportWritten && eventsWritten && traceWritten) ? kOutputFailed : code;
}

// No output may overwrite what the run reads, nor another output.
bool GameRunner::CheckOutputs(OutputFiles& outputs, std::string& error) const {
    // A replay reads its recording and takes the store and operator settings from the header, so
    // those files need no protection from its outputs. Another run reads them from disk, and they
    // are listed.
    if (!m_options.replay.empty()) {
        outputs.AddInput("the recording it replays", m_options.replay);
    } else {
        const std::filesystem::path store = m_options.store.empty() ? SqliteSettingsStore::DefaultPath()
                                                                    : std::filesystem::path(m_options.store);
        outputs.AddInput("the settings store", store);
        // SQLite keeps its write-ahead log, shared memory and rollback journal beside the database
        // under these endings. With a store named game.db, an output to game.db-wal would damage
        // it as surely as one to game.db.
        for (const char* beside : {"-wal", "-shm", "-journal", ".lock"})
            outputs.AddInput("a file of the settings store", store.string() + beside);
        for (int scene = SceneNumbers::kFirstSnake; scene <= SceneNumbers::kLastSnake; ++scene)
            outputs.AddInput("a snake ghost", GhostFile::PathFor(store, scene));
        outputs.AddInput("the operator settings", m_options.config.empty()
                                                      ? GameScenes::DefaultOperatorSettingsPath()
                                                      : m_options.config);
    }
    outputs.AddOutput("--events", m_options.events);
    outputs.AddOutput("--report", m_options.report);
    outputs.AddOutput("--screenshot", m_options.screenshot);
    outputs.AddOutput("--trace", m_options.trace);
    outputs.AddOutput("--record", m_options.record);
    return outputs.CheckNames(error);
}

// Asked at the head of each loop, so a run whose condition already holds plays no frame. Limits
// left at -1 fail the test for being above 0 and do not count.
bool GameRunner::ShouldStop() const {
    if (Application::quitRequested() || StopSignals::received() || m_replayBroken)
        return true;
    // The count leaves out frames spent behind an advert card, because StepFrame returns before it
    // adds to m_frames.
    if (m_options.frames > 0 && m_frames >= m_options.frames)
        return true;
    // Time summed from steps of 1/60 s can land a hair below a whole second. The small margin
    // keeps --seconds 1 from playing a 61st frame for the sake of a rounding error.
    if (m_options.seconds > 0 && Time::timeAsDouble() + 1e-9 >= m_options.seconds)
        return true;
    if (m_options.trips > 0 && m_deliveries >= m_options.trips)
        return true;
    if (m_autopilot && m_autopilot->finished())
        return true;
    if (m_replay && m_replay->finished())
        return true;
    if (m_recorder && m_recorder->full())
        return true;
    return false;
}

// A replay ends with its recording.
bool GameRunner::HasStopCondition() const {
    // The headless loop uses this to decide whether its safety net applies. The autopilot's own
    // finish is left out on purpose of that net: it may not come in a scene where the autopilot
    // has nothing to do.
    return m_options.frames > 0 || m_options.seconds > 0 || m_options.trips > 0 || m_replay;
}

// Moves the game on by one frame, or just the advert card while one is showing. In the second case
// the engine, the ghost and the frame count stand still.
void GameRunner::StepFrame(double frameSeconds) {
    // While an advert card is up the world waits behind it, as on a phone.
    if (AdvertCard::showing()) {
        AdvertCard::Advance(frameSeconds);
        if (m_autopilot)
            m_autopilot->HandleAdvert();
        else if (ClosesAdvertsItself() && AdvertCard::canClose())
            AdvertCard::Close();
        return;
    }
    // The autopilot sets the controls before the engine's frame, so they take effect in that same
    // frame. The ghost race looks at the engine afterwards, when the car has moved.
    if (m_autopilot)
        m_autopilot->Drive(*m_engine);
    m_engine->Frame(frameSeconds);
    m_ghost->AfterFrame(*m_engine);
    ++m_frames;
}

// Nobody is watching a headless run: it closes a card as soon as the card lets it. A replay closes
// it when the player did, through the recorded taps, unless it replays such a run.
bool GameRunner::ClosesAdvertsItself() const {
    return m_replay ? m_replay->header().closesAdverts : m_options.headless;
}

// Plays as fast as the machine allows. Without a replay each step is 1/60 s of game time however
// long it took to compute, so the speed of the machine does not change the step.
int GameRunner::RunHeadless() {
    constexpr double kFrame = 1.0 / 60.0;
    Clock::time_point start = Clock::now();
    HudExtras extras;
    // Traced once before the loop, so the trace can begin with the state at the start and not
    // after the first step.
    TraceFrame(extras, true);
    PointerRouter replayPointers;
    for (long long played = 0; !ShouldStop(); ++played) {
        if (m_beforeEvents)
            m_beforeEvents(played);
        Clock::time_point frameStart = Clock::now();
        double frameSeconds = m_replay ? FeedReplayFrame(replayPointers) : kFrame;
        // Leaves before recording and stepping, because the length returned for a broken frame is
        // not a real one.
        if (m_replayBroken)
            break;
        RecordFrame(frameSeconds, m_replay ? &replayPointers : nullptr);
        StepFrame(frameSeconds);
        // The measured time covers feeding, recording and stepping. The trace written next is left
        // out of it.
        m_report.RecordFrame(SecondsSince(frameStart) * 1000.0);
        TraceFrame(extras, true);
        // A safety net for runs without any stop condition, the autopilot's too: in a scene it
        // has nothing to do in (the menu) it would drive for ever.
        if (!HasStopCondition() && Time::timeAsDouble() > kSafetyNetSeconds) {
            std::fprintf(
                stderr,
                "kerbside: stopped after %.0f s of game time: nothing ended the run (give --seconds, "
                "--frames or --trips)\n",
                kSafetyNetSeconds);
            break;
        }
    }
    double wall = SecondsSince(start);
    bool hasHub = false;
    // The coins are read after the loop, for the scene that is active at the end; hasHub tells the
    // summary whether that scene has a wallet at all.
    int coins = CoinsIfHub(hasHub);
    std::printf("%s\n", PlayLog::Summary(m_deliveries, coins, hasHub, Time::timeAsDouble(), wall).c_str());
    m_wallSeconds = wall;
    return 0;
}

// Plays in real time with picture and sound. Returns kRefused if the window does not open, which
// Run takes as nothing having been played, and kOutputFailed if only the screenshot could not be
// saved.
int GameRunner::RunWindowed() {
    std::string error;
    WindowOptions windowOptions;
    // The screenshot is taken after the loop from a frame already drawn, so the window is told
    // beforehand to keep its frames.
    windowOptions.keepFrames = !m_options.screenshot.empty();
    // The window fits the player's screen, or takes the size they last gave it.
    windowOptions.fitScreen = true;
    // Only the window's size is copied from the stored settings into the current ones, and it has
    // to happen before the window opens, as it decides how large it comes up.
    const GameSettings stored = GameSettings::Load(m_stores.game());
    GameSettings::Current().windowWidth = stored.windowWidth;
    GameSettings::Current().windowHeight = stored.windowHeight;
    std::unique_ptr<GameWindow> window = GameWindow::Open(windowOptions, error);
    if (!window) {
        std::fprintf(stderr,
                     "kerbside: cannot open a window (%s); try --headless or SDL_VIDEODRIVER=offscreen\n",
                     error.c_str());
        return kRefused;
    }
    // A preset on the command line holds for this run; otherwise the settings screen's is drawn.
    if (m_options.qualityGiven) {
        // Both medium and auto start from the medium preset; the last argument is what sets auto
        // apart. The window stops following the settings screen first, so that the command line's
        // choice stands.
        const std::string& quality = m_options.quality;
        window->FollowQualitySettings(false);
        window->SetQuality(RenderQuality::Preset(quality == "low"    ? RenderQuality::Level::Low
                                                 : quality == "high" ? RenderQuality::Level::High
                                                                     : RenderQuality::Level::Medium),
                           quality == "auto");
    }
    // Dust, sparks and flying fares: the window hears of the game's knocks and deliveries from here.
    GameFeedbackSource feedback;
    window->SetFeedbackSource(&feedback);
    SoundMixer sound;
    // Missing sound is not a reason to refuse the run: it is logged and the game plays on in
    // silence.
    if (!sound.Open(error))
        Log::Warning("no sound: " + error);
    GameSounds sounds;
    // A replay shows what the player did but does not open their browser again.
    if (!m_replay)
        Application::SetUrlOpener([](const std::string& address) { UrlOpener::Open(address); });
    // During a replay the window's own input is switched off, so a key or tap made while watching
    // cannot mix with the recorded ones.
    window->SetPlayerInput(!m_replay);

    Clock::time_point start = Clock::now();
    double replayedSeconds = 0;
    HudExtras extras;
    TurnCueBell turnCueBell;
    for (long long shown = 0; !ShouldStop(); ++shown) {
        Clock::time_point frameStart = Clock::now();
        // Compared first so that the text is copied only when it changes, as when the language is
        // switched or the store stops saving.
        if (extras.storeNotice != StoreNotice())
            extras.storeNotice = StoreNotice(); // in the language of the moment
        if (m_beforeEvents)
            m_beforeEvents(shown);
        if (!window->PollEvents())
            break;
        double frameSeconds = window->FrameSeconds();
        if (m_replay) {
            frameSeconds = FeedReplayFrame(window->pointers());
            if (m_replayBroken)
                break;
            // Shown at the pace it was played.
            replayedSeconds += frameSeconds;
            // Each wake-up time is counted from the start of the loop and not from the previous
            // frame, so one late frame does not delay the rest. After 100 frames of 0.02 s the
            // target is start plus 2 s, whatever the earlier waits did; a replay that has fallen
            // behind does not wait until it has caught up.
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(replayedSeconds)));
            frameStart = Clock::now(); // the wait for the recorded pace is not the game's work
        }
        // The router has this frame's events by now, from the window or from the recording.
        RecordFrame(frameSeconds, &window->pointers());
        StepFrame(frameSeconds);
        // Filled after the step, so the map and readouts drawn below match the car's new position.
        // The trace then uses the same values and is told not to fill them again.
        FillHudExtras(extras);
        TraceFrame(extras, false);
        window->SetHudExtras(extras);
        if (turnCueBell.Rings(HudReadout::Shown(extras)))
            sound.PlayCue(TurnCueBell::kClip, 1);
        window->Render(*m_engine);
        GameSounds::Play(sounds.Choose(m_engine->activeSceneIndex(), Button::pressCount(),
                                       window->feedback().hardestHit(), window->feedback().coinBursts(),
                                       static_cast<float>(frameSeconds)),
                         sound);
        sound.Update(*m_engine);
        m_report.RecordFrame(SecondsSince(frameStart) * 1000.0);
        // The first frame is skipped, as there is no earlier one to measure the interval from.
        if (shown > 0)
            m_report.RecordPresented(window->lastPresentIntervalSeconds() * 1000.0);
    }
    int code = 0;
    std::string why;
    if (!m_options.screenshot.empty() && !window->SaveScreenshot(m_options.screenshot, &why)) {
        std::fprintf(stderr, "kerbside: cannot write the screenshot %s (%s)\n",
                     CommandLine::Quoted(m_options.screenshot).c_str(), why.c_str());
        code = kOutputFailed;
    }
    // The opener is process-wide and belongs to the windowed run, so it is taken away when that
    // run ends.
    Application::SetUrlOpener(nullptr);
    m_wallSeconds = SecondsSince(start);
    return code;
}

// Updates an object that lives across frames. Outside the city, or before the hub has a car, it
// returns early and leaves the fields below at their old values, so readers have to test show
// before they use them.
void GameRunner::FillHudExtras(HudExtras& extras) {
    extras.ghostGap = m_ghost->GapText();
    // A negative gap means the player is ahead. The gap is tested before it is read, as there may
    // be none, for example when there is no ghost to race.
    extras.aheadOfGhost = m_ghost->gap() && *m_ghost->gap() < 0;
    int scene = m_engine->activeSceneIndex();
    extras.show = SceneNumbers::IsCity(scene) && Controller::I && Controller::I->rb;
    if (!extras.show)
        return;
    Controller& hub = *Controller::I;
    Transform& car = hub.rb->gameObject().transform();
    extras.carPosition = car.position();
    extras.carHeadingDegrees = CarReadout::HeadingDegrees(car);
    extras.speedKmh = CarReadout::SignedSpeedKmh(hub.rb->velocity(), car.forward());

    // The target the arrow points at, and the street route to it.
    Ref<SceneObject> target = hub.trip.toDestination() ? hub.destination : hub.passengerMarker;
    // A target counts only while both it and the arrow are active in the scene; a marker that
    // exists but is hidden gives the map nothing to point at.
    extras.hasTarget = target && target->activeInHierarchy() && hub.arrow && hub.arrow->activeInHierarchy();
    if (extras.hasTarget)
        extras.targetPosition = target->transform().position();
    extras.targetIsDestination = hub.trip.toDestination();
    // A fare of -1 stands for no fare to show, which keeps it apart from a real fare of 0. It is
    // set only on the way to a destination.
    extras.fare = hub.trip.toDestination() && hub.destination ? hub.trip.fare() : -1;
    // The autopilot's own route is shown when it drives. For a player the route is searched at
    // most once a second of unscaled time, since this function runs on each drawn frame and the
    // search covers the city's streets.
    if (m_autopilot) {
        extras.route = m_autopilot->route();
    } else if (extras.hasTarget && Time::unscaledTimeAsDouble() - m_playerRouteAt > 1.0) {
        m_playerRoute =
            m_cityRoutes->Find(extras.carPosition, extras.targetPosition, extras.carHeadingDegrees);
        m_playerRouteAt = Time::unscaledTimeAsDouble();
    }
    // The stored route is copied again on each frame, because the call below changes the copy to
    // suit the car's present place. Without a target the list is cleared, so the last trip's route
    // does not stay on the map.
    if (!m_autopilot && extras.hasTarget)
        extras.route = m_playerRoute;
    else if (!m_autopilot)
        extras.route.clear();
    MinimapProjection::StartRouteAtCar(extras.route, extras.carPosition, extras.carHeadingDegrees);

    // Filled once and then kept, as the streets do not change during a run.
    if (extras.streets.empty())
        for (const auto& street : m_cityRoutes->layout().Streets())
            extras.streets.push_back({street.start, street.end, street.width});
}

// Headless runs draw no map, but the trace records the arrow the window would draw.
void GameRunner::TraceFrame(HudExtras& extras, bool fill) {
    // Returns before any other work when no trace was asked for or the next sample is not due, so
    // the fill for a headless run costs nothing on the frames in between.
    double now = Time::timeAsDouble();
    if (!m_trace || !m_trace->Due(now))
        return;
    if (fill)
        FillHudExtras(extras);
    TraceSample sample;
    // A scene may have no player, and the player may lack a rigid body or the car component. What
    // is missing is left unset in the sample and does not stop the rest from being written.
    if (SceneObject* player = m_engine->FindWithTag("Player")) {
        const Transform& car = player->transform();
        TraceSample::Car state;
        state.position = car.position();
        state.heading = CarReadout::HeadingDegrees(car);
        if (auto* body = player->GetComponent<Rigidbody>())
            state.speedKmh = CarReadout::SignedSpeedKmh(body->velocity(), car.forward());
        if (auto* driven = player->GetComponent<PlayerCar>())
            state.steer = driven->steerPosition();
        sample.car = state;
    }
    sample.camera = ViewPoint::Choose(*m_engine, {}, 0).position;
    // Testing hasTarget alone would not do: after the city is left it still holds its last value,
    // and the trace would go on reporting an old target.
    if (extras.show && extras.hasTarget)
        sample.target = extras.targetPosition;
    if (extras.show)
        sample.minimapArrow = MinimapProjection::ArrowAngle(extras.carHeadingDegrees);
    if (extras.show)
        sample.hud = HudReadout::Of(extras);
    if (const BackOnTheRoad* back = BackOnTheRoad::Current())
        sample.stuckSeconds = back->stuckSeconds();
    m_trace->Write(now, sample);
}

// Returns a reference, so the empty text is a static that outlives the call. The store held by
// another game is asked about first, because it is the more exact reason; the general notice
// covers the other cases of not saving.
const std::string& GameRunner::StoreNotice() const {
    static const std::string kNone;
    if (!m_fileStore)
        return kNone; // a replay plays on a copy and never saves, by design
    if (m_fileStore->InUseByAnotherGame())
        return Texts::Get("hud.notSavingInUse");
    if (!m_fileStore->IsSaving())
        return Texts::Get("hud.notSaving");
    return kNone;
}

// Without a hub the result is 0, the same as an empty purse, so callers have to look at hasHub to
// tell the two apart.
int GameRunner::CoinsIfHub(bool& hasHub) const {
    hasHub = static_cast<bool>(Controller::I);
    return hasHub ? Controller::I->wallet.coins() : 0;
}

// Must run while the engine and the scene still exist, since it reads the car, the coins and the
// step count from them. With no report asked for it succeeds without doing anything.
bool GameRunner::WriteReport() {
    if (m_options.report.empty())
        return true;
    bool hasHub = false;
    int coins = CoinsIfHub(hasHub);
    if (m_autopilot)
        m_autopilot->FillReport(m_report.extra());
    // Where the taxi ended up: two runs of the same input end in the same place, to the bit.
    if (Controller::I && Controller::I->rb) {
        Vector3 p = Controller::I->rb->gameObject().transform().position();
        m_report.extra()["car_position"] = {p.x, p.y, p.z};
    }
    // The traffic section is left out of the report when the statistics are not active, so a scene
    // without traffic does not show a row of zeros.
    if (TrafficStats::Current().active)
        m_report.extra()["traffic"] = TrafficSection(TrafficStats::Current());
    // The coins are passed by pointer, and null means the scene has no wallet; a pointer to 0
    // means a player with no coins.
    auto json = m_report.ToJson(m_frames, Time::timeAsDouble(), m_wallSeconds, m_engine->physicsSteps(),
                                m_engine->activeSceneIndex(), hasHub ? &coins : nullptr);
    std::string why;
    if (!m_report.Write(m_options.report, json, why)) {
        std::fprintf(stderr, "kerbside: cannot write the report %s (%s)\n",
                     CommandLine::Quoted(m_options.report).c_str(), why.c_str());
        return false;
    }
    return true;
}

} // namespace kerbside
