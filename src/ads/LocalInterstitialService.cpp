/*
 * Simulates an advert network with a map of interstitials, each holding a state, a ready time and
 * its handlers. Loading only records when the advert will be ready; no timer or thread runs, so
 * Poll, IsLoaded and Show are what move due adverts to Loaded and fire the event. Show then puts
 * up the shared AdvertCard, whose close callback leads back here to fire Closed. Initialise must
 * succeed before Create gives out handles.
 */
#include "ads/LocalInterstitialService.hpp"

#include "core/AdvertCard.hpp"
#include "core/Log.hpp"
#include "core/Time.hpp"
#include "core/lang/Texts.hpp"

#include <utility>
#include <vector>

namespace kerbside {
namespace {

// Absorbs rounding in the ready time: a load begun at 0.1 lasting 0.2 is due at
// 0.30000000000000004, which a clock reading 0.3 would otherwise miss.
constexpr double kClockEpsilon = 1e-9;

} // namespace

LocalInterstitialService::LocalInterstitialService(Clock clock) : m_clock(std::move(clock)) {}

// A card may still be up when the service goes; its close callback checks this flag before
// touching the service.
LocalInterstitialService::~LocalInterstitialService() {
    *m_alive = false;
}

double LocalInterstitialService::Now() const {
    return m_clock ? m_clock() : Time::unscaledTimeAsDouble();
}

// One flag covers every reason, so only the first is logged: after an empty application
// identifier, the failing Create that follows stays silent.
void LocalInterstitialService::ReportUnusableOnce(const std::string& why) {
    if (m_reportedUnusable)
        return;
    m_reportedUnusable = true;
    Log::Warning("interstitial adverts are off: " + why);
}

bool LocalInterstitialService::Initialise(const std::string& applicationId) {
    if (applicationId.empty()) {
        ReportUnusableOnce("the operator settings give no application identifier");
        return false;
    }
    m_initialised = true;
    m_applicationId = applicationId;
    return true;
}

InterstitialService::AdHandle LocalInterstitialService::Create(const std::string& advertUnitId) {
    if (!m_initialised) {
        ReportUnusableOnce("the service was not initialised");
        return kNoAd;
    }
    if (advertUnitId.empty()) {
        ReportUnusableOnce("the operator settings give no advert unit identifier");
        return kNoAd;
    }
    AdHandle handle = m_nextAd++;
    m_ads[handle].unitId = advertUnitId;
    return handle;
}

void LocalInterstitialService::Load(AdHandle ad, const AdRequest&) {
    auto it = m_ads.find(ad);
    if (it == m_ads.end())
        return;
    ++m_loadsStarted;
    // A failed load fires no event, and the advert stays Failed until it is loaded again.
    if (failLoads) {
        it->second.state = AdState::Failed;
        return;
    }
    it->second.state = AdState::Loading;
    it->second.readyAt = Now() + loadSeconds;
}

void LocalInterstitialService::FinishDueLoads() {
    double now = Now();
    // Handlers run after the loop because they may create or destroy interstitials, which would
    // change the map being walked. States are already Loaded by then, so a handler that calls
    // IsLoaded does not fire the event twice.
    std::vector<AdHandle> finished;
    for (auto& [handle, ad] : m_ads) {
        if (ad.state == AdState::Loading && now + kClockEpsilon >= ad.readyAt) {
            ad.state = AdState::Loaded;
            finished.push_back(handle);
        }
    }
    for (AdHandle handle : finished)
        Fire(handle, AdEvent::Loaded);
}

void LocalInterstitialService::Poll() {
    FinishDueLoads();
}

bool LocalInterstitialService::IsLoaded(AdHandle ad) {
    FinishDueLoads();
    auto it = m_ads.find(ad);
    return it != m_ads.end() && it->second.state == AdState::Loaded;
}

void LocalInterstitialService::Show(AdHandle ad) {
    // This also finishes a load that has just come due. If another card is up, the advert stays
    // Loaded and can be shown later.
    if (!IsLoaded(ad))
        return;
    // One card at a time, as one screen can only show one.
    if (AdvertCard::showing())
        return;
    // Set before the opening handlers run, so a nested Show of the same advert finds it no longer
    // loaded.
    m_ads[ad].state = AdState::Shown;
    ++m_timesShown;
    Fire(ad, AdEvent::Opening);
    AdvertCard::State card;
    card.kind = AdvertCard::Kind::Interstitial;
    card.title = Texts::Get("ads.advert");
    card.closableAfter = closableAfterSeconds;
    std::weak_ptr<bool> alive = m_alive;
    card.onClose = [alive, this, ad] {
        if (auto token = alive.lock(); token && *token)
            OnCardClosed(ad);
    };
    AdvertCard::Show(std::move(card));
}

// An advert destroyed while its card was up is not found here, so its closing goes unannounced.
void LocalInterstitialService::OnCardClosed(AdHandle ad) {
    auto it = m_ads.find(ad);
    if (it == m_ads.end() || it->second.state != AdState::Shown)
        return;
    it->second.state = AdState::Closed;
    Fire(ad, AdEvent::Closed);
}

void LocalInterstitialService::Destroy(AdHandle ad) {
    // Takes the handlers with it and fires nothing; an unknown handle is ignored.
    m_ads.erase(ad);
}

InterstitialService::Subscription LocalInterstitialService::Subscribe(AdHandle ad, AdEvent event,
                                                                      Handler handler) {
    auto it = m_ads.find(ad);
    if (it == m_ads.end() || !handler)
        return 0;
    // Ids come from one counter shared by all adverts and events, so none is reused when a closed
    // advert is replaced.
    Subscription subscription = m_nextSubscription++;
    it->second.handlers[event][subscription] = std::move(handler);
    return subscription;
}

void LocalInterstitialService::Unsubscribe(AdHandle ad, AdEvent event, Subscription subscription) {
    auto it = m_ads.find(ad);
    if (it == m_ads.end())
        return;
    auto handlers = it->second.handlers.find(event);
    if (handlers != it->second.handlers.end())
        handlers->second.erase(subscription);
}

void LocalInterstitialService::Fire(AdHandle ad, AdEvent event) {
    std::vector<Handler> toCall;
    {
        auto it = m_ads.find(ad);
        if (it == m_ads.end())
            return;
        auto handlers = it->second.handlers.find(event);
        if (handlers == it->second.handlers.end())
            return;
        // As these are copies, a handler removed by an earlier one in the same round is still
        // called.
        for (auto& [id, handler] : handlers->second)
            toCall.push_back(handler);
    }
    // A handler may unsubscribe, create or destroy interstitials: call copies.
    for (auto& handler : toCall)
        handler(ad, AdEventArgs{event});
}

int LocalInterstitialService::HandlerCount(AdHandle ad, AdEvent event) const {
    auto it = m_ads.find(ad);
    if (it == m_ads.end())
        return 0;
    auto handlers = it->second.handlers.find(event);
    return handlers == it->second.handlers.end() ? 0 : static_cast<int>(handlers->second.size());
}

int LocalInterstitialService::HandlerCount(AdHandle ad) const {
    return HandlerCount(ad, AdEvent::Loaded) + HandlerCount(ad, AdEvent::Opening) +
           HandlerCount(ad, AdEvent::Closed);
}

std::string LocalInterstitialService::AdvertUnitOf(AdHandle ad) const {
    auto it = m_ads.find(ad);
    return it == m_ads.end() ? std::string() : it->second.unitId;
}

} // namespace kerbside
