#pragma once

#include "ads/InterstitialService.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace kerbside {

// The interstitial service played out on this machine: a load is ready a short while after it
// starts (or fails, when told to), and showing puts up the full-screen advert card, which the
// player may close after a couple of seconds; the closed event fires when the card goes.
// Finished loads are noticed, and their loaded events fire, whenever the service is next asked
// about an interstitial or polled.
class LocalInterstitialService : public InterstitialService {
  public:
    using Clock = std::function<double()>;

    // The clock is real time in seconds; by default the engine's unscaled clock, so a load goes
    // on while the game is paused.
    explicit LocalInterstitialService(Clock clock = {});
    ~LocalInterstitialService() override;

    double loadSeconds = 1.0;
    double closableAfterSeconds = 2.0;
    // Every load started from now on fails (no network, no fill); nothing reports it.
    bool failLoads = false;

    bool Initialise(const std::string& applicationId) override;
    AdHandle Create(const std::string& advertUnitId) override;
    void Load(AdHandle ad, const AdRequest& request) override;
    bool IsLoaded(AdHandle ad) override;
    void Show(AdHandle ad) override;
    void Destroy(AdHandle ad) override;
    Subscription Subscribe(AdHandle ad, AdEvent event, Handler handler) override;
    void Unsubscribe(AdHandle ad, AdEvent event, Subscription subscription) override;

    // Fires the loaded events of loads that have finished by now.
    void Poll();

    bool initialised() const { return m_initialised; }
    const std::string& applicationId() const { return m_applicationId; }
    bool Exists(AdHandle ad) const { return m_ads.count(ad) > 0; }
    int HandlerCount(AdHandle ad) const;
    int HandlerCount(AdHandle ad, AdEvent event) const;
    int liveAdCount() const { return static_cast<int>(m_ads.size()); }
    int loadsStarted() const { return m_loadsStarted; }
    int timesShown() const { return m_timesShown; }
    std::string AdvertUnitOf(AdHandle ad) const;

  private:
    enum class AdState { Created, Loading, Loaded, Failed, Shown, Closed };
    struct Ad {
        std::string unitId;
        AdState state = AdState::Created;
        double readyAt = 0;
        std::map<AdEvent, std::map<Subscription, Handler>> handlers;
    };

    double Now() const;
    void FinishDueLoads();
    void Fire(AdHandle ad, AdEvent event);
    void OnCardClosed(AdHandle ad);
    void ReportUnusableOnce(const std::string& why);

    Clock m_clock;
    std::map<AdHandle, Ad> m_ads;
    AdHandle m_nextAd = 1;
    Subscription m_nextSubscription = 1;
    int m_loadsStarted = 0;
    int m_timesShown = 0;
    bool m_initialised = false;
    bool m_reportedUnusable = false;
    std::string m_applicationId;
    // The advert card may outlive the service; its close handler checks this first.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kerbside
