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
struct HudExtras;

// One run of the game: sets up the store, the engine and the first scene, then runs frames
// headless (fixed 1/60 s, as fast as it can) or in a window until a stop condition holds.
class GameRunner {
public:
    explicit GameRunner(RunOptions options);
    ~GameRunner();

    // Returns the process exit code.
    int Run();

private:
    bool Prepare(std::string& error);
    int RunHeadless();
    int RunWindowed();
    bool ShouldStop() const;
    void StepFrame(double frameSeconds);
    void WriteReport(double wallSeconds);
    int CoinsIfHub(bool& hasHub) const;
    void FillHudExtras(HudExtras& extras);
    std::string StoreNotice() const;

    RunOptions m_options;
    std::unique_ptr<SqliteSettingsStore> m_store;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<Autopilot> m_autopilot;
    std::unique_ptr<CityRoutes> m_cityRoutes;
    std::vector<Vector3> m_playerRoute;
    double m_playerRouteAt = -1e9;
    RunReport m_report;
    int m_deliveries = 0;
    int m_eventSink = 0;
    long long m_frames = 0;
};

} // namespace kerbside
