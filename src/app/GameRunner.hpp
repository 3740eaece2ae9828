#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.hpp"
#include "app/RunReport.hpp"
#include "core/Vector3.hpp"

#include <vector>

namespace kerbside {

class Engine;
class SqliteSettingsStore;
class Autopilot;
class CityRoutes;
class GameWindow;
class TraceWriter;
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

private:
    // How long a headless run with no stop condition may play.
    static constexpr double kSafetyNetSeconds = 600;

    // Checks the options and every input; nothing is written yet.
    bool CheckInputs(std::string& error);
    // An output file must go into a folder that exists, and not be a folder itself.
    static bool CheckOutputFile(const std::string& option, const std::string& path, std::string& error);
    // Opens the settings store; a headless run refuses a store another game holds.
    bool OpenStore(std::string& error);
    void Prepare();
    int RunHeadless();
    int RunWindowed();
    bool ShouldStop() const;
    bool HasStopCondition() const;
    void StepFrame(double frameSeconds);
    // Reports a failure on stderr and returns false.
    bool WriteReport();
    int CoinsIfHub(bool& hasHub) const;
    void FillHudExtras(HudExtras& extras);
    // Writes a line of the trace when one is due; `fill` fills the HUD's state first (headless).
    void TraceFrame(HudExtras& extras, bool fill);
    std::string StoreNotice() const;

    RunOptions m_options;
    std::unique_ptr<SqliteSettingsStore> m_store;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<Autopilot> m_autopilot;
    std::unique_ptr<CityRoutes> m_cityRoutes;
    std::unique_ptr<TraceWriter> m_trace;
    std::vector<Vector3> m_playerRoute;
    double m_playerRouteAt = -1e9;
    RunReport m_report;
    int m_deliveries = 0;
    int m_eventSink = 0;
    long long m_frames = 0;
    double m_wallSeconds = 0;
};

} // namespace kerbside
