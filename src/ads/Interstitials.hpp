#pragma once

#include "ads/InterstitialService.hpp"
#include "core/Component.hpp"
#include "hub/InterstitialBreaks.hpp"

#include <string>

namespace kerbside {

// The interstitial adverts of a scene: initialises the service when the scene starts, keeps one
// interstitial loading or loaded, shows it when asked if it is ready, and asks for the next one
// as soon as the player closes it.
class Interstitials : public Component, public InterstitialBreaks {
  public:
    using AdHandle = InterstitialService::AdHandle;
    using AdEventArgs = InterstitialService::AdEventArgs;

    AdHandle interstitialAd = InterstitialService::kNoAd;
    std::string appID;
    std::string interstitialAdID;

    void Start() override;
    void RequestInterstitialAd();
    InterstitialService::AdRequest AdRequestBuild();
    void ShowInterstitialAd() override;
    // Whether the current interstitial has loaded, so that showing it would show it.
    bool IsInterstitialReady() override;
    void HandleOnAdClosed(AdHandle sender, const AdEventArgs& e);
    void HandleOnAdLoaded(AdHandle sender, const AdEventArgs& e);
    void HandleOnAdOpening(AdHandle sender, const AdEventArgs& e);
    void OnDestroy() override;
    void DestroyInterstitialAd();

  private:
    void UnsubscribeHandlers();

    InterstitialService::Subscription m_loadedSubscription = 0;
    InterstitialService::Subscription m_openingSubscription = 0;
    InterstitialService::Subscription m_closedSubscription = 0;
};

} // namespace kerbside
