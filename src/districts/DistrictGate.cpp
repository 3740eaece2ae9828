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
    if (!Controller::I)
        return;
    Controller& hub = *Controller::I;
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
    if (!Controller::I)
        return;
    Controller& hub = *Controller::I;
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
    if (Controller::I)
        SceneAccess::ReleaseCar(Controller::I->rb);
}

// --- the purchase

void DistrictGate::DeleteStop(int x) {
    if (!Controller::I)
        return;
    Controller& hub = *Controller::I;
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
    DistrictEvents::kPurchaseRefused.Emit(x, priceForPlase, Controller::I->wallet.coins());
    return true;
}

void DistrictGate::RefuseShortBalance(int x) {
    Controller& hub = *Controller::I;
    SceneAccess::Show(notEnoughMoney);
    SceneAccess::Hide(buy);
    SceneAccess::Show(hub.buyCoins);
    DistrictEvents::kPurchaseRefused.Emit(x, priceForPlase, hub.wallet.coins());
}

void DistrictGate::TakePayment() {
    Controller& hub = *Controller::I;
    hub.wallet.Add(-static_cast<long long>(priceForPlase));
}

void DistrictGate::StoreDistrict(int x) {
    SettingsStore::Current().SetInt(KeyOf(x), 1);
    // The ball district brings no passenger places.
    if (DistrictTables::HasTable(x))
        Concatenation(x);
}

void DistrictGate::ShowTheBall() {
    Controller& hub = *Controller::I;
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
    if (!Controller::I || !DistrictTables::HasTable(rayon))
        return;
    Controller& hub = *Controller::I;
    positionOfNewStrets = DistrictTables::Positions(rayon);
    rotationsOfNewStrets = DistrictTables::Rotations(rayon);
    savedPassengerPositions = hub.passengerPositions;
    savedPassengerRotations = hub.passengerRotations;
    PassengerTableAppend::Append(hub, positionOfNewStrets, rotationsOfNewStrets);
}

void DistrictGate::OnShopPanel() {
    if (!Controller::I)
        return;
    SceneAccess::Show(Controller::I->shopPanel);
    SceneAccess::Show(Controller::I->closeShopButton);
    SceneAccess::Hide(notEnoughMoney);
}

// --- the opening fades. They share the hub's overlay with the taxi fades; a scene without an
// overlay still opens the district, as if the screen were already black.

TimedSequence DistrictGate::Black(int x) {
    if (Controller::I) {
        Controller& hub = *Controller::I;
        // The overlay blocks the controls under it while the screen is dark.
        if (hub.blackColorImage)
            hub.blackColorImage->raycastTarget = true;
        if (hub.requestButton)
            hub.requestButton->enabled = false;
    }
    while (true) {
        Image* overlay = Controller::I ? Controller::I->blackColorImage.get() : nullptr;
        if (!overlay || overlay->color.a >= 1)
            break;
        overlay->color.a += kFadeStep;
        co_await WaitSeconds(0.01f);
    }
    co_await WaitSeconds(0.3f);
    StartSequence(Tramsparency(0));
}

TimedSequence DistrictGate::Tramsparency(int x) {
    if (Controller::I && Controller::I->blackColorImage)
        Controller::I->blackColorImage->color = Color::White();
    if (variantRayon == VariantRayon::nearTheScycapers) {
        if (fencingScyscapers)
            Object::Destroy(fencingScyscapers.get());
        if (Controller::I)
            SceneAccess::Show(Controller::I->spoiler);
    }
    SceneAccess::Hide(stopCollider);
    SceneAccess::Hide(needToBuy);
    SceneAccess::Hide(buy);
    while (true) {
        Image* overlay = Controller::I ? Controller::I->blackColorImage.get() : nullptr;
        if (!overlay || overlay->color.a <= 0)
            break;
        overlay->color.a -= kFadeStep;
        co_await WaitSeconds(0.01f);
    }
    if (Controller::I) {
        Controller& hub = *Controller::I;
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

} // namespace kerbside
