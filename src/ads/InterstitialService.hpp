#pragma once

#include <functional>
#include <string>

namespace kerbside {

// What the game asks of a full-screen advert service: initialise it, create an interstitial for an
// advert unit, load it with a plain request, ask whether it is loaded, show it, destroy it, and
// hear its loaded, opening and closed events. A real advert network can stand behind it; the
// game ships with a local simulation.
class InterstitialService {
  public:
    // A handle of one interstitial; 0 is none.
    using AdHandle = int;
    static constexpr AdHandle kNoAd = 0;
    using Subscription = int;
    enum class AdEvent { Loaded, Opening, Closed };
    // A plain advert request: no keywords, no targeting, no test devices.
    struct AdRequest {};
    struct AdEventArgs {
        AdEvent event = AdEvent::Loaded;
    };
    using Handler = std::function<void(AdHandle sender, const AdEventArgs& e)>;

    virtual ~InterstitialService() = default;

    // Returns whether the service is ready for the requests that follow.
    virtual bool Initialise(const std::string& applicationId) = 0;
    virtual AdHandle Create(const std::string& advertUnitId) = 0;
    // Loading goes on in the background.
    virtual void Load(AdHandle ad, const AdRequest& request) = 0;
    virtual bool IsLoaded(AdHandle ad) = 0;
    virtual void Show(AdHandle ad) = 0;
    virtual void Destroy(AdHandle ad) = 0;
    virtual Subscription Subscribe(AdHandle ad, AdEvent event, Handler handler) = 0;
    // Unsubscribing from a destroyed interstitial, or twice, does nothing.
    virtual void Unsubscribe(AdHandle ad, AdEvent event, Subscription subscription) = 0;

    // The service the game uses now. Until one is installed, and after Install(nullptr), it is a
    // process-wide local simulation. Install does not take ownership.
    static InterstitialService& Current();
    static void Install(InterstitialService* service);
};

} // namespace kerbside
