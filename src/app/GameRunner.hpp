#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.hpp"
#include "app/InputRecording.hpp"
#include "app/RunReport.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/Vector3.hpp"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace kerbside {

class Engine;
class SettingsStore;
class Autopilot;
class CityRoutes;
class GameWindow;
class InputRecorder;
class PointerRouter;
struct HudExtras;

// One run of the game: sets up the store, the engine and the first scene, then runs frames
// headless (fixed 1/60 s, as fast as it can) or in a window until a stop condition holds.
class GameRunner {
public:
    explicit GameRunner(RunOptions options);
    ~GameRunner();

    // Returns the process exit code.
    int Run();
    // In a window, runs before each frame's events are read, with the number of frames shown so far
    // (tests push a player's key presses and clicks here).
    void SetBeforeEvents(std::function<void(long long shown)> hook) { m_beforeEvents = std::move(hook); }

private:
    bool LoadReplay();
    bool Prepare(std::string& error);
    void InstallStore();
    bool StartRecording();
    // Plays the next recorded frame's pointers and controls; returns its frame time.
    double FeedReplayFrame(PointerRouter& pointers);
    void RecordFrame(double frameSeconds, const PointerRouter* pointers);
    int RunHeadless();
    int RunWindowed();
    bool ShouldStop() const;
    bool ClosesAdvertsItself() const;
    void StepFrame(double frameSeconds);
    void WriteReport(double wallSeconds);
    int CoinsIfHub(bool& hasHub) const;
    void FillHudExtras(HudExtras& extras);

    RunOptions m_options;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<Autopilot> m_autopilot;
    std::unique_ptr<CityRoutes> m_cityRoutes;
    std::vector<Vector3> m_playerRoute;
    double m_playerRouteAt = -1e9;
    std::optional<InputRecording> m_replay;
    size_t m_replayNext = 0;
    std::unique_ptr<InputRecorder> m_recorder;
    // What the store held when the run began: a recording starts from it.
    std::map<std::string, MemorySettingsStore::Value> m_startStore;
    RunReport m_report;
    int m_deliveries = 0;
    int m_eventSink = 0;
    long long m_frames = 0;
    std::function<void(long long)> m_beforeEvents;
};

} // namespace kerbside
