#include "snake/ControllerForZmeika.hpp"

#include <string>

#include "ads/Reclam.hpp"
#include "core/EventLog.hpp"
#include "core/Mathf.hpp"
#include "core/SceneManager.hpp"
#include "core/SettingsStore.hpp"
#include "core/SingleInstance.hpp"
#include "core/Text.hpp"
#include "hub/Controller.hpp"
#include "physics/Rigidbody.hpp"

namespace kerbside {

Ref<ControllerForZmeika> ControllerForZmeika::I;

namespace {

// Seconds of snake play between two interstitials: the counter wraps after reaching this.
constexpr int kSecondsPerInterstitial = 68;
constexpr int kStartStayTime = 9;
constexpr int kFirstFreeTrackSlot = 3;
constexpr int kStartCoins = 10;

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
    ShowDueInterstitial();
    EventLog::Emit("snake_start",
                   {{"stay_time", stayTime}, {"coins", Controller::I ? Controller::I->coin : 0}});
}

void ControllerForZmeika::ApplyAdvertSwitch() {
    if (SettingsStore::Current().GetInt("Reclam", 0) == 1) {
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
    hub.coin = SettingsStore::Current().GetInt("Coin", kStartCoins);
    if (hub.coinTxt)
        hub.coinTxt->text = std::to_string(hub.coin);
}

void ControllerForZmeika::ShowDueInterstitial() {
    if (!Controller::I)
        return;
    Controller& hub = *Controller::I;
    SettingsStore& store = SettingsStore::Current();
    if (!hub.isReclamOn || store.GetInt("canShowIntervalRec", 0) < 1)
        return;
    if (hub.reclam)
        hub.reclam->ShowInterstitialAd();
    store.SetInt("canShowIntervalRec", 0);
}

void ControllerForZmeika::RestartZmeika(int sceneNumber) {
    SceneManager::LoadScene(sceneNumber);
}

TimedSequence ControllerForZmeika::ForShowReclamInterval() {
    while (true) {
        co_await WaitSeconds(1);
        SettingsStore& store = SettingsStore::Current();
        // A damaged store could hold the largest int; the count must not wrap to a negative.
        forShowRecInterval = Mathf::SaturatingAdd(store.GetInt("ForInter", 0), 1);
        if (forShowRecInterval > kSecondsPerInterstitial - 1) {
            forShowRecInterval = 0;
            store.SetInt("canShowIntervalRec", 1);
        }
        store.SetInt("ForInter", forShowRecInterval);
    }
}

} // namespace kerbside
