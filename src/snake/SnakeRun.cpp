#include "snake/SnakeRun.hpp"

#include <string>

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

Ref<SnakeRun> SnakeRun::I;

namespace {

// Seconds of snake play between two interstitials: the counter wraps after reaching this.
constexpr int kSecondsPerInterstitial = 68;
constexpr int kStartStayTime = 9;
constexpr int kFirstFreeTrackSlot = 3;
constexpr int kStartCoins = 10;
// How long the advert due at the start may take to load: the start countdown's two seconds.
constexpr double kStartAdvertLoadSeconds = 2;

} // namespace

void SnakeRun::Awake() {
    RegisterSingleInstance(*this, I);
}

void SnakeRun::Start() {
    ApplyAdvertSwitch();
    if (carBody)
        carBody->SetConstraints(RigidbodyConstraints::FreezeAll);
    stayTime = kStartStayTime;
    flagCheck = true;
    if (stayTimeText)
        stayTimeText->text += std::to_string(kStartStayTime);
    needPosition = pieceTemplate.position;
    nextTrackSlot = kFirstFreeTrackSlot;
    LoadCoins();
    StartSequence(ShowDueInterstitial());
    SnakeEvents::kStart.Emit(stayTime, Controller::I ? Controller::I->wallet.coins() : 0);
}

void SnakeRun::ApplyAdvertSwitch() {
    if (SettingsStore::Current().GetInt(SettingsKeys::kAdvertsRemoved, 0) == 1) {
        if (Controller::I)
            Controller::I->advertsOn = false;
    } else {
        StartSequence(CountTowardsInterstitial());
    }
}

void SnakeRun::LoadCoins() {
    if (!Controller::I)
        return;
    Controller& hub = *Controller::I;
    hub.wallet.Restore(SettingsStore::Current().GetInt(SettingsKeys::kCoins, kStartCoins));
}

// The advert due at the start takes a moment to load after the scene has started. It is asked for
// as soon as it is ready, within a wait no longer than the start countdown, which goes on meanwhile
// (an advert on screen holds it). Shown or not, the due mark is cleared: at most one advert per
// start, and a start whose advert did not load in time does not leave the next one waiting too.
TimedSequence SnakeRun::ShowDueInterstitial() {
    const double askedAt = Time::timeAsDouble();
    while (IsAdvertDue()) {
        InterstitialBreaks* adverts = Controller::I->interstitials.get();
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

bool SnakeRun::IsAdvertDue() const {
    return Controller::I && Controller::I->advertsOn &&
           SettingsStore::Current().GetInt(SettingsKeys::kInterstitialDue, 0) >= 1;
}

bool SnakeRun::HoldsTheStartCountdown() const {
    return AdvertCard::showing();
}

void SnakeRun::RestartRun(int sceneNumber) {
    SceneManager::LoadScene(sceneNumber);
}

TimedSequence SnakeRun::CountTowardsInterstitial() {
    while (true) {
        co_await WaitSeconds(1);
        SettingsStore& store = SettingsStore::Current();
        // A damaged store could hold the largest int; the count must not wrap to a negative.
        runsSinceInterstitial =
            Mathf::SaturatingAdd(store.GetInt(SettingsKeys::kRunsSinceInterstitial, 0), 1);
        if (runsSinceInterstitial > kSecondsPerInterstitial - 1) {
            runsSinceInterstitial = 0;
            store.SetInt(SettingsKeys::kInterstitialDue, 1);
        }
        store.SetInt(SettingsKeys::kRunsSinceInterstitial, runsSinceInterstitial);
    }
}

} // namespace kerbside
