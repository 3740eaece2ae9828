#include "snake/ControllerForZmeika.hpp"

#include <string>

#include "ads/Reclam.hpp"
#include "core/AdvertCard.hpp"
#include "core/EventLog.hpp"
#include "core/Mathf.hpp"
#include "core/SceneManager.hpp"
#include "core/SettingsStore.hpp"
#include "core/SingleInstance.hpp"
#include "core/Text.hpp"
#include "core/Time.hpp"
#include "hub/Controller.hpp"
#include "hub/SettingsKeys.hpp"
#include "physics/Rigidbody.hpp"
#include "snake/SnakeEvents.hpp"

namespace kerbside {

Ref<ControllerForZmeika> ControllerForZmeika::I;

namespace {

// Seconds of snake play between two interstitials: the counter wraps after reaching this.
constexpr int kSecondsPerInterstitial = 68;
constexpr int kStartStayTime = 9;
constexpr int kFirstFreeTrackSlot = 3;
constexpr int kStartCoins = 10;
// How long the advert due at the start may take to load: the start countdown's two seconds.
constexpr double kStartAdvertLoadSeconds = 2;

} // namespace

void ControllerForZmeika::Awake() {
    RegisterSingleInstance(*this, I);
}

void ControllerForZmeika::Start() {
    ApplyAdvertSwitch();
    if (avto)
        avto->SetConstraints(RigidbodyConstraints::FreezeAll);
    stayTime = kStartStayTime;
    flagCheck = true;
    if (stayTimeTxt)
        stayTimeTxt->text += std::to_string(kStartStayTime);
    needPosition = templateWithTrigGeneration.position;
    forArrayTrackObjs = kFirstFreeTrackSlot;
    LoadCoins();
    StartSequence(ShowDueInterstitial());
    SnakeEvents::kStart.Emit(stayTime, Controller::I ? Controller::I->coin : 0);
}

void ControllerForZmeika::ApplyAdvertSwitch() {
    if (SettingsStore::Current().GetInt(SettingsKeys::kAdvertsRemoved, 0) == 1) {
        if (Controller::I)
            Controller::I->isReclamOn = false;
    } else {
        StartSequence(ForShowReclamInterval());
    }
}

void ControllerForZmeika::LoadCoins() {
    if (!Controller::I)
        return;
    Controller& hub = *Controller::I;
    hub.coin = SettingsStore::Current().GetInt(SettingsKeys::kCoins, kStartCoins);
    if (hub.coinTxt)
        hub.coinTxt->text = std::to_string(hub.coin);
}

// The advert due at the start takes a moment to load after the scene has started. It is asked for
// as soon as it is ready, within a wait no longer than the start countdown, which goes on meanwhile
// (an advert on screen holds it). Shown or not, the due mark is cleared: at most one advert per
// start, and a start whose advert did not load in time does not leave the next one waiting too.
TimedSequence ControllerForZmeika::ShowDueInterstitial() {
    const double askedAt = Time::timeAsDouble();
    while (IsAdvertDue()) {
        Reclam* adverts = Controller::I->reclam.get();
        const bool ready = adverts && adverts->IsInterstitialReady();
        if (ready)
            adverts->ShowInterstitialAd();
        if (ready || !adverts || Time::timeAsDouble() - askedAt >= kStartAdvertLoadSeconds) {
            SettingsStore::Current().SetInt(SettingsKeys::kInterstitialDue, 0);
            co_return;
        }
        co_await NextFrame();
    }
}

bool ControllerForZmeika::IsAdvertDue() const {
    return Controller::I && Controller::I->isReclamOn &&
           SettingsStore::Current().GetInt(SettingsKeys::kInterstitialDue, 0) >= 1;
}

bool ControllerForZmeika::HoldsTheStartCountdown() const {
    return AdvertCard::showing();
}

void ControllerForZmeika::RestartZmeika(int sceneNumber) {
    SceneManager::LoadScene(sceneNumber);
}

TimedSequence ControllerForZmeika::ForShowReclamInterval() {
    while (true) {
        co_await WaitSeconds(1);
        SettingsStore& store = SettingsStore::Current();
        // A damaged store could hold the largest int; the count must not wrap to a negative.
        forShowRecInterval = Mathf::SaturatingAdd(store.GetInt(SettingsKeys::kRunsSinceInterstitial, 0), 1);
        if (forShowRecInterval > kSecondsPerInterstitial - 1) {
            forShowRecInterval = 0;
            store.SetInt(SettingsKeys::kInterstitialDue, 1);
        }
        store.SetInt(SettingsKeys::kRunsSinceInterstitial, forShowRecInterval);
    }
}

} // namespace kerbside
