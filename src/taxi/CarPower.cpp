#include "taxi/CarPower.hpp"

#include "car/PlayerCar.hpp"
#include "core/Button.hpp"
#include "core/Log.hpp"
#include "core/Mathf.hpp"
#include "core/SettingsStore.hpp"
#include "core/Slider.hpp"
#include "hub/Controller.hpp"
#include "hub/SceneAccess.hpp"
#include "hub/SettingsKeys.hpp"
#include "taxi/TaxiEvents.hpp"

#include <cmath>
#include <iterator>

namespace kerbside {

namespace {

// Thresholds of the next level, by the level before the gain.
constexpr int kThresholds[] = {3000, 5000, 8000, 12000, 15000, 16000, 20000, 25000, 30000, 50000};
constexpr int kLevelsWithThreshold = static_cast<int>(std::size(kThresholds));

} // namespace

void CarPower::SetForSwitch(int value) {
    forSwitch = value >= kTopLevel ? kTopLevel : value;
}

int CarPower::NextThreshold(int levelBefore) {
    if (levelBefore < 0 || levelBefore >= kLevelsWithThreshold)
        return 0;
    return kThresholds[levelBefore];
}

void CarPower::Awake() {
    m_car = GetComponent<PlayerCar>();
    if (!m_car) {
        Log::Line("CarPower on \"" + gameObject().name +
                  "\" finds no PlayerCar beside it; the power level stays off");
        return;
    }
    // The steps ride on the car's own hooks, so they run before the car's own start-up and before
    // its work of every frame.
    Ref<CarPower> self(this);
    auto previousStart = m_car->onStart;
    m_car->onStart = [self, previousStart] {
        if (self && self->enabled)
            self->StartStep();
        if (previousStart)
            previousStart();
    };
    auto previousUpdate = m_car->onBeforeUpdate;
    m_car->onBeforeUpdate = [self, previousUpdate] {
        if (self && self->enabled)
            self->FrameStep();
        if (previousUpdate)
            previousUpdate();
    };
}

// --- values read back from the store. The store may hold anything (an old build, a hand edit);
// the values themselves stay as stored, only their use is kept in range.

int CarPower::StoredLevel() {
    // A level below 0 counts as 0 and one above the top as the top, so "apply n levels" never
    // runs more than the 11 steps a player can own.
    return Mathf::Clamp(SettingsStore::Current().GetInt(SettingsKeys::kPowerLevel, 0), 0, kTopLevel);
}

float CarPower::StoredThreshold() {
    // A threshold of 0 or less would hand out a level every frame: it counts as the first one.
    int stored = SettingsStore::Current().GetInt(SettingsKeys::kMetresToNextPower, kFirstThreshold);
    return static_cast<float>(stored > 0 ? stored : kFirstThreshold);
}

float CarPower::StoredDistance() {
    float stored = SettingsStore::Current().GetFloat(SettingsKeys::kDeliveredDistance, 0.f);
    return std::isfinite(stored) ? stored : 0.f;
}

// --- the steps

void CarPower::StartStep() {
    SetForSwitch(StoredLevel());
    needMetres = StoredThreshold();
    LoadPowerBoost();
}

void CarPower::FrameStep() {
    if (sceneKind != SceneKind::City || !Controller::I)
        return;
    drivenKm = Controller::I->drivenDistance;
    if (drivenKm >= needMetres)
        PowerBoost();
    if (Controller::I && Controller::I->powerBoosted)
        ApplyBoost();
}

void CarPower::ApplyBoost() {
    SettingsStore::Current().SetInt(SettingsKeys::kPowerLevel, kTopLevel);
    LoadPowerBoost();
    Controller::I->powerBoosted = false;
    ReportLevel();
}

void CarPower::PowerBoost() {
    SettingsStore& store = SettingsStore::Current();
    drivenKm = 0;
    int threshold = NextThreshold(forSwitch);
    if (threshold > 0) {
        needMetres = static_cast<float>(threshold);
        store.SetInt(SettingsKeys::kPowerLevelShown, forSwitch + 1);
        store.SetInt(SettingsKeys::kMetresToNextPower, threshold);
    }
    SetForSwitch(Mathf::SaturatingAdd(forSwitch, 1));
    store.SetInt(SettingsKeys::kPowerLevel, forSwitch);
    if (CarCanGrow()) {
        Controller* hub = Controller::I.get();
        if (hub && hub->slider)
            hub->slider->value += 1;
        GrowCar();
        store.SetFloat(SettingsKeys::kDeliveredDistance, 0.f);
        if (hub) {
            hub->drivenDistance = 0;
            SceneAccess::Show(hub->powerRaisedText);
            StartSequence(hub->WaitingFor(1));
        }
    }
    ReportLevel();
}

void CarPower::LoadPowerBoost() {
    int n = StoredLevel();
    Controller* hub = Controller::I.get();
    if (hub)
        hub->drivenDistance = StoredDistance();
    SetForSwitch(StoredLevel());
    for (int i = 0; i < n; ++i) {
        if (!CarCanGrow())
            break;
        if (forSwitch >= 10 && hub && hub->powerBoostButton)
            hub->powerBoostButton->interactable = false;
        if (hub && hub->slider)
            hub->slider->value += 1;
        GrowCar();
    }
}

bool CarPower::CarCanGrow() const {
    return m_car && m_car->maxspeed <= kTopSpeedLimit;
}

void CarPower::GrowCar() {
    m_car->maxspeed += kSpeedPerLevel;
    m_car->maxEngineTorque += kTorquePerLevel;
}

void CarPower::ReportLevel() const {
    TaxiEvents::kPowerLevel.Emit(forSwitch, m_car ? static_cast<double>(m_car->maxspeed) : 0.0,
                                 m_car ? static_cast<double>(m_car->maxEngineTorque) : 0.0);
}

} // namespace kerbside
