#pragma once

#include "ads/RewardedVideoService.hpp"

#include <functional>
#include <string>

namespace kerbside {

// The rewarded video simulated on the device: after initialising, each placement loads for a short
// while and is then ready; showing it puts up the full-screen video card, which reports "finished"
// when the player closes it after its end and "skipped" when the player skips it. A failure can be
// injected (a video that cannot be played), as a real network would now and then produce.
class LocalRewardedVideoService : public RewardedVideoService {
  public:
    // Real seconds a placement takes to load, after initialising and after each show.
    float loadSeconds = 1.5f;
    // Length of the simulated video, real seconds.
    float videoLength = 4.f;
    // Whether the device supports the service.
    bool supported = true;
    // The next show fails at once (consumed by that show).
    bool failNextShow = false;
    // Every show fails.
    bool failAlways = false;

    // The clock the loading is timed with; by default the engine's real-time clock.
    explicit LocalRewardedVideoService(std::function<double()> clock = {});

    bool IsSupported() const override { return supported; }
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(const std::string& placementId) override;
    PlacementContent GetPlacementContent(const std::string& placementId) override;
    void Show(const PlacementContent& content, FinishHandler onFinish) override;

    bool isInitialized() const { return m_initialized; }
    const std::string& gameId() const { return m_gameId; }
    bool testMode() const { return m_testMode; }
    int showCount() const { return m_showCount; }
    // The operator's game identifier is 7 decimal digits; any other value loads nothing.
    static bool IsValidGameId(const std::string& gameId);

  private:
    double Now() const;
    void StartLoading();

    std::function<double()> m_clock;
    std::string m_gameId;
    bool m_testMode = false;
    bool m_initialized = false;
    double m_loadStarted = 0;
    int m_showCount = 0;
};

} // namespace kerbside
