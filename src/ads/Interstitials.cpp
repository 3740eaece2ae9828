/*
 * Drives one interstitial at a time through the current service. Start initialises the service and
 * requests an advert; the request creates, loads and subscribes, leaving its handle and three
 * subscription ids in the members. When the closed event arrives the handlers are dropped and the
 * request runs again, so the cycle renews itself until the component is destroyed.
 */
#include "ads/Interstitials.hpp"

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

void Interstitials::Start() {
    appID = OperatorSettings::Current().interstitialApplicationId;
    interstitialAdID = OperatorSettings::Current().interstitialAdvertUnitId;
    // The result is not needed here: after a refusal the local service's Create returns kNoAd,
    // later calls with that handle do nothing, and IsLoaded stays false.
    Service().Initialise(appID);
    RequestInterstitialAd();
}

void Interstitials::RequestInterstitialAd() {
    interstitialAd = Service().Create(interstitialAdID);
    Service().Load(interstitialAd, AdRequestBuild());
    // The service calls back when it likes; the handlers check that this component still exists.
    Ref<Interstitials> self(this);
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

InterstitialService::AdRequest Interstitials::AdRequestBuild() {
    return InterstitialService::AdRequest{};
}

void Interstitials::ShowInterstitialAd() {
    bool loaded = Service().IsLoaded(interstitialAd);
    if (loaded)
        Service().Show(interstitialAd);
    // Emitted on every request to show, carrying false when nothing had loaded.
    AdvertEvents::kInterstitial.Emit(loaded);
}

bool Interstitials::IsInterstitialReady() {
    return Service().IsLoaded(interstitialAd);
}

void Interstitials::HandleOnAdClosed(AdHandle, const AdEventArgs&) {
    // The closed interstitial is not destroyed, only replaced by a fresh one.
    UnsubscribeHandlers();
    // Must follow the unsubscribing, because it overwrites the handle and the ids that identify
    // the old handlers.
    RequestInterstitialAd();
}

void Interstitials::HandleOnAdLoaded(AdHandle, const AdEventArgs&) {}

void Interstitials::HandleOnAdOpening(AdHandle, const AdEventArgs&) {}

void Interstitials::OnDestroy() {
    // Destroying first is fine, since unsubscribing from a destroyed interstitial does nothing.
    Service().Destroy(interstitialAd);
    UnsubscribeHandlers();
}

void Interstitials::DestroyInterstitialAd() {
    Service().Destroy(interstitialAd);
}

void Interstitials::UnsubscribeHandlers() {
    Service().Unsubscribe(interstitialAd, AdEvent::Loaded, m_loadedSubscription);
    Service().Unsubscribe(interstitialAd, AdEvent::Opening, m_openingSubscription);
    Service().Unsubscribe(interstitialAd, AdEvent::Closed, m_closedSubscription);
}

} // namespace kerbside
