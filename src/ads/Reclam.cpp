/*
 * Keeps one interstitial advert on hand: starting initialises the service, then creates, loads and
 * subscribes to an advert; showing puts it up if it has loaded, and its closed event requests the
 * next. The current handle and its three subscriptions are the state that these steps share. Start
 * has to run first, since requests use the advert unit it copies from the settings.
 */
#include "ads/Reclam.hpp"

#include "ads/AdvertEvents.hpp"
#include "core/Ref.hpp"
#include "services/OperatorSettings.hpp"

namespace kerbside {
namespace {

using AdEvent = InterstitialService::AdEvent;

InterstitialService& Service() {
    return InterstitialService::Current();
}

} // namespace

void Reclam::Start() {
    appID = OperatorSettings::Current().interstitialApplicationId;
    interstitialAdID = OperatorSettings::Current().interstitialAdvertUnitId;
    Service().Initialise(appID);
    RequestInterstitialAd();
}

void Reclam::RequestInterstitialAd() {
    interstitialAd = Service().Create(interstitialAdID);
    Service().Load(interstitialAd, AdRequestBuild());
    // The service calls back when it likes; the handlers check that this component still exists.
    Ref<Reclam> self(this);
    m_loadedSubscription =
        Service().Subscribe(interstitialAd, AdEvent::Loaded, [self](AdHandle sender, const AdEventArgs& e) {
            if (self)
                self->HandleOnAdLoaded(sender, e);
        });
    m_openingSubscription =
        Service().Subscribe(interstitialAd, AdEvent::Opening, [self](AdHandle sender, const AdEventArgs& e) {
            if (self)
                self->HandleOnAdOpening(sender, e);
        });
    m_closedSubscription =
        Service().Subscribe(interstitialAd, AdEvent::Closed, [self](AdHandle sender, const AdEventArgs& e) {
            if (self)
                self->HandleOnAdClosed(sender, e);
        });
}

InterstitialService::AdRequest Reclam::AdRequestBuild() {
    return InterstitialService::AdRequest{};
}

void Reclam::ShowInterstitialAd() {
    // Sampled once before showing, so the same answer decides the show and goes out in the event;
    // listeners get false when nothing was loaded.
    bool loaded = Service().IsLoaded(interstitialAd);
    if (loaded)
        Service().Show(interstitialAd);
    AdvertEvents::kInterstitial.Emit(loaded);
}

bool Reclam::IsInterstitialReady() {
    return Service().IsLoaded(interstitialAd);
}

void Reclam::HandleOnAdClosed(AdHandle, const AdEventArgs&) {
    // The closed interstitial is not destroyed, only replaced by a fresh one.
    UnsubscribeHandlers();
    // Has to follow the unsubscribing: it overwrites the handle and all three subscriptions, and
    // without the old values the old handlers could not be removed.
    RequestInterstitialAd();
}

void Reclam::HandleOnAdLoaded(AdHandle, const AdEventArgs&) {}

void Reclam::HandleOnAdOpening(AdHandle, const AdEventArgs&) {}

void Reclam::OnDestroy() {
    Service().Destroy(interstitialAd);
    UnsubscribeHandlers();
}

void Reclam::DestroyInterstitialAd() {
    Service().Destroy(interstitialAd);
}

// Each subscription is paired with the current handle, so this works only until the next request
// replaces them.
void Reclam::UnsubscribeHandlers() {
    Service().Unsubscribe(interstitialAd, AdEvent::Loaded, m_loadedSubscription);
    Service().Unsubscribe(interstitialAd, AdEvent::Opening, m_openingSubscription);
    Service().Unsubscribe(interstitialAd, AdEvent::Closed, m_closedSubscription);
}

} // namespace kerbside
