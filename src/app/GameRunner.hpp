#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.hpp"
#include "app/PlayerStores.hpp"
#include "app/RunReport.hpp"
#include "app/recording/InputRecording.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/Vector3.hpp"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace kerbside {

class Engine;
class SqliteSettingsStore;
class Autopilot;
class CityRoutes;
class GameWindow;
class TraceWriter;
class InputRecorder;
class PointerRouter;
class SettingsStore;
class GhostRace;
class OutputFiles;
class StopSignals;
struct HudExtras;

// One run of the game: sets up the store, the engine and the first scene, then runs frames
// headless (fixed 1/60 s, as fast as it can) or in a window until a stop condition holds.
class GameRunner {
  public:
    explicit GameRunner(RunOptions options);
    ~GameRunner();

    // Returns the process exit code: 0, kRefused for a bad option or input (nothing written), or
    // kOutputFailed when an output file could not be written.
    int Run();
    static constexpr int kRefused = 2;
    static constexpr int kOutputFailed = 1;
    // The recording being replayed no longer read as it did when it was checked.
    static constexpr int kRunFailed = 1;

    // In a window, runs before each frame's events are read, with the number of frames shown so far
    // (tests push a player's key presses and clicks here); headless, before each frame.
    void SetBeforeEvents(std::function<void(long long shown)> hook) { m_beforeEvents = std::move(hook); }
    // What a hook may look at between frames; null before the run has set them up.
    const Engine* engine() const { return m_engine.get(); }
    const CityRoutes* cityRoutes() const { return m_cityRoutes.get(); }
    const InputRecording* replay() const { return m_replay ? &*m_replay : nullptr; }

  private:
    // How long a headless run with no stop condition may play.
    static constexpr double kSafetyNetSeconds = 600;

    // Checks the options and every input; nothing is written yet.
    bool ChooseAssetFolder(std::string& error);
    bool CheckInputs(std::string& error);
    // The log file, when one is asked for; opened once everything else is found good.
    bool StartLog(std::string& error);
    // An output file must go into a folder that exists, and not be a folder itself.
    static bool CheckOutputFile(const std::string& option, const std::string& path, std::string& error);
    bool CheckOutputs(OutputFiles& outputs, std::string& error) const;
    // Opens the settings store (a replay's is a copy in memory); a headless run refuses a store
    // another game holds.
    bool OpenStore(std::string& error);
    bool LoadReplay();
    void Prepare();
    bool StartRecording();
    // Plays the next recorded frame's pointers and controls; returns its frame time.
    double FeedReplayFrame(PointerRouter& pointers);
    void RecordFrame(double frameSeconds, const PointerRouter* pointers);
    int RunHeadless();
    int RunWindowed();
    bool ShouldStop() const;
    bool HasStopCondition() const;
    bool ClosesAdvertsItself() const;
    void StepFrame(double frameSeconds);
    // Reports a failure on stderr and returns false.
    bool WriteReport();
    int CoinsIfHub(bool& hasHub) const;
    void FillHudExtras(HudExtras& extras);
    // Writes a line of the trace when one is due; `fill` fills the HUD's state first (headless).
    void TraceFrame(HudExtras& extras, bool fill);
    const std::string& StoreNotice() const;

    RunOptions m_options;
    // Before the stores: a signal during the store's last write still waits for it.
    std::unique_ptr<StopSignals> m_stopSignals;
    PlayerStores m_stores;
    SqliteSettingsStore* m_fileStore = nullptr; // the store when it is the player's file
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<Autopilot> m_autopilot;
    std::unique_ptr<CityRoutes> m_cityRoutes;
    std::unique_ptr<TraceWriter> m_trace;
    std::unique_ptr<GhostRace> m_ghost;
    std::vector<Vector3> m_playerRoute;
    double m_playerRouteAt = -1e9;
    std::optional<InputRecording> m_replay;
    FrameInput m_replayFrame;
    bool m_replayBroken = false;
    std::unique_ptr<InputRecorder> m_recorder;
    RunReport m_report;
    int m_deliveries = 0;
    int m_eventSink = 0;
    long long m_frames = 0;
    double m_wallSeconds = 0;
    std::function<void(long long)> m_beforeEvents;
};

} // namespace kerbside
