#include "districts/DistrictGate.hpp"

#include "core/Image.hpp"
#include "core/Log.hpp"
#include "core/SettingsStore.hpp"
#include "districts/DistrictEvents.hpp"
#include "districts/DistrictTables.hpp"
#include "districts/PassengerTableAppend.hpp"
#include "hub/Controller.hpp"
#include "hub/SceneAccess.hpp"
#include "hub/SettingsKeys.hpp"
#include "physics/Collider.hpp"

#include <string>

namespace kerbside {

const char* DistrictGate::KeyOf(int district) {
    switch (district) {
    case 1:
        return SettingsKeys::kDistrictFirst;
    case 2:
        return SettingsKeys::kDistrictSecond;
    case 3:
        return SettingsKeys::kDistrictThird;
    case 4:
        return SettingsKeys::kDistrictWithBall;
    case 5:
        return SettingsKeys::kDistrictBridge;
    case 6:
        return SettingsKeys::kDistrictSkyscrapers;
    case 8:
        return SettingsKeys::kDistrictNearSkyscrapers;
    default:
        return nullptr;
    }
}

bool DistrictGate::IsPlayerCar(const Collider& other) {
    return other.gameObject().CompareTag("P");
}

bool DistrictGate::HasSecret() const {
    return variantRayon == VariantRayon::withTheBall || variantRayon == VariantRayon::nearTheScycapers;
}

// --- the offer

void DistrictGate::OnTriggerEnter(Collider& other) {
    if (IsPlayerCar(other))
        ShowOffer();
}

void DistrictGate::OnTriggerExit(Collider& other) {
    if (IsPlayerCar(other))
        CloseOffer();
}

void DistrictGate::ShowOffer() {
    if (!m_hub)
        return;
    Controller& hub = *m_hub;
    // The shop stays shut while the car is at the stop.
    if (hub.openShopButton)
        hub.openShopButton->enabled = false;
    SceneAccess::Show(stopImages);
    if (HasSecret())
        SceneAccess::Show(thereIsSecretThing);
    SceneAccess::Show(hub.priceForPlace);
    SceneAccess::SetText(hub.priceForPlace, std::to_string(priceForPlase));
    SceneAccess::Show(needToBuy);
    SceneAccess::Show(buy);
    // The car is stopped dead on entry and let go a moment later.
    SceneAccess::FreezeCar(hub.rb);
    StartSequence(Waiting());
}

void DistrictGate::CloseOffer() {
    if (!m_hub)
        return;
    Controller& hub = *m_hub;
    if (hub.openShopButton)
        hub.openShopButton->enabled = true;
    SceneAccess::Hide(hub.buyCoins);
    SceneAccess::Hide(stopImages);
    SceneAccess::Hide(needToBuy);
    SceneAccess::Hide(buy);
    SceneAccess::Hide(notEnoughMoney);
    SceneAccess::Hide(hub.priceForPlace);
    if (HasSecret())
        SceneAccess::Hide(thereIsSecretThing);
}

TimedSequence DistrictGate::Waiting() {
    co_await WaitSeconds(0.3f);
    if (m_hub)
        SceneAccess::ReleaseCar(m_hub->rb);
}

// --- the purchase

void DistrictGate::DeleteStop(int x) {
    if (!m_hub)
        return;
    Controller& hub = *m_hub;
    // A stop sells its district once: another press while the opening fades run (a second finger,
    // a tap that got past the overlay) would take the price again and add the places twice.
    if (m_sold)
        return;
    if (RefuseMisconfigured(x))
        return;
    // A balance equal to the price is enough.
    if (hub.wallet.coins() < priceForPlase) {
        RefuseShortBalance(x);
        return;
    }
    m_sold = true;
    StartSequence(Black(0));
    SceneAccess::Hide(hub.priceForPlace);
    TakePayment();
    SceneAccess::Hide(stopImages);
    SceneAccess::Hide(notEnoughMoney);
    StoreDistrict(x);
    if (variantRayon == VariantRayon::withTheBall)
        ShowTheBall();
    if (variantRayon == VariantRayon::nearTheScycapers)
        SceneAccess::Hide(thereIsSecretThing);
    // A second fade on the same overlay: the two together darken and clear it twice as fast.
    StartSequence(Black(0));
    DistrictEvents::kBought.Emit(x, priceForPlase, hub.wallet.coins(),
                                 static_cast<int>(hub.passengerPositions.size()));
}

bool DistrictGate::RefuseMisconfigured(int x) {
    if (KeyOf(x))
        return false;
    // A stop bound to a number without a district would take the coins and store nothing: the
    // scene is wrong, and the player keeps the coins.
    Log::Line("district stop \"" + gameObject().name + "\": its buy button passes district " +
              std::to_string(x) + ", which has no key; the purchase is refused");
    DistrictEvents::kPurchaseRefused.Emit(x, priceForPlase, m_hub->wallet.coins());
    return true;
}

void DistrictGate::RefuseShortBalance(int x) {
    Controller& hub = *m_hub;
    SceneAccess::Show(notEnoughMoney);
    SceneAccess::Hide(buy);
    SceneAccess::Show(hub.buyCoins);
    DistrictEvents::kPurchaseRefused.Emit(x, priceForPlase, hub.wallet.coins());
}

void DistrictGate::TakePayment() {
    Controller& hub = *m_hub;
    hub.wallet.Add(-static_cast<long long>(priceForPlase));
}

void DistrictGate::StoreDistrict(int x) {
    SettingsStore::Current().SetInt(KeyOf(x), 1);
    // The ball district brings no passenger places.
    if (DistrictTables::HasTable(x))
        Concatenation(x);
}

void DistrictGate::ShowTheBall() {
    Controller& hub = *m_hub;
    SceneAccess::Hide(thereIsSecretThing);
    SceneAccess::Show(hub.resetBallButton);
    SceneAccess::Show(hub.ball);
    SceneAccess::Show(moveToTheBall);
    StartSequence(WaitingFor(10));
}

TimedSequence DistrictGate::WaitingFor(float time) {
    co_await WaitSeconds(time);
    SceneAccess::Hide(moveToTheBall);
}

void DistrictGate::Concatenation(int rayon) {
    if (!m_hub || !DistrictTables::HasTable(rayon))
        return;
    Controller& hub = *m_hub;
    positionOfNewStrets = DistrictTables::Positions(rayon);
    rotationsOfNewStrets = DistrictTables::Rotations(rayon);
    savedPassengerPositions = hub.passengerPositions;
    savedPassengerRotations = hub.passengerRotations;
    PassengerTableAppend::Append(hub, positionOfNewStrets, rotationsOfNewStrets);
}

void DistrictGate::OnShopPanel() {
    if (!m_hub)
        return;
    SceneAccess::Show(m_hub->shopPanel);
    SceneAccess::Show(m_hub->closeShopButton);
    SceneAccess::Hide(notEnoughMoney);
}

// --- the opening fades. They share the hub's overlay with the taxi fades; a scene without an
// overlay still opens the district, as if the screen were already black.

TimedSequence DistrictGate::Black(int x) {
    if (m_hub) {
        Controller& hub = *m_hub;
        // The overlay blocks the controls under it while the screen is dark.
        if (hub.blackColorImage)
            hub.blackColorImage->raycastTarget = true;
        if (hub.requestButton)
            hub.requestButton->enabled = false;
    }
    while (true) {
        Image* overlay = m_hub ? m_hub->blackColorImage.get() : nullptr;
        if (!overlay || overlay->color.a >= 1)
            break;
        overlay->color.a += kFadeStep;
        co_await WaitSeconds(0.01f);
    }
    co_await WaitSeconds(0.3f);
    StartSequence(Tramsparency(0));
}

TimedSequence DistrictGate::Tramsparency(int x) {
    if (m_hub && m_hub->blackColorImage)
        m_hub->blackColorImage->color = Color::White();
    if (variantRayon == VariantRayon::nearTheScycapers) {
        if (fencingScyscapers)
            Object::Destroy(fencingScyscapers.get());
        if (m_hub)
            SceneAccess::Show(m_hub->spoiler);
    }
    SceneAccess::Hide(stopCollider);
    SceneAccess::Hide(needToBuy);
    SceneAccess::Hide(buy);
    while (true) {
        Image* overlay = m_hub ? m_hub->blackColorImage.get() : nullptr;
        if (!overlay || overlay->color.a <= 0)
            break;
        overlay->color.a -= kFadeStep;
        co_await WaitSeconds(0.01f);
    }
    if (m_hub) {
        Controller& hub = *m_hub;
        if (hub.openShopButton)
            hub.openShopButton->enabled = true;
        if (hub.blackColorImage) {
            if (x == 0)
                hub.blackColorImage->raycastTarget = false;
            hub.blackColorImage->color = Color::Clear();
        }
        if (hub.requestButton)
            hub.requestButton->enabled = true;
    }
    DisableTriggerColliders();
}

void DistrictGate::DisableTriggerColliders() {
    if (!triggers)
        return;
    for (Collider* collider : triggers->GetComponents<Collider>())
        collider->enabled = false;
}

void DistrictGate::UseHub(Controller& hub) {
    m_hub = Ref<Controller>(&hub);
}

} // namespace kerbside
