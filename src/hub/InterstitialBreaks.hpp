#pragma once

namespace kerbside {

// What the trip and the snake ask of the scene's interstitial adverts: the hub holds the adverts
// through this, so the game logic needs no advert code of its own.
class InterstitialBreaks {
  public:
    // Whether an interstitial has loaded, so that showing one would show it.
    virtual bool IsInterstitialReady() = 0;
    // Shows the loaded interstitial, if there is one.
    virtual void ShowInterstitialAd() = 0;

  protected:
    ~InterstitialBreaks() = default;
};

} // namespace kerbside
