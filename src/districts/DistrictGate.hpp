#pragma once

#include "core/Button.hpp"
#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/SceneObject.hpp"
#include "core/Text.hpp"
#include "core/TimedSequence.hpp"
#include "core/Vector3.hpp"

#include <vector>

namespace kerbside {

class Collider;
class Controller;

// A district stop: a trigger volume across a closed district's entry road. Driving in holds the
// car for a moment and shows the offer; the buy button takes the price, stores the district as
// bought, adds its places to the hub's tables at once, and opens the road behind a fade to black.
class DistrictGate : public Component {
  public:
    enum class VariantRayon : int { withTheBall = 0, nearTheScycapers = 1, regulaly = 2 };

    Ref<SceneObject> stopImages;
    Ref<SceneObject> stopCollider;
    Ref<SceneObject> triggers;
    Ref<SceneObject> fencingScyscapers;
    Ref<Text> needToBuy;
    Ref<Text> notEnoughMoney;
    Ref<Text> thereIsSecretThing;
    Ref<Text> moveToTheBall;
    Ref<Button> buy;
    int priceForPlase = 0;
    VariantRayon variantRayon = VariantRayon::regulaly;
    std::vector<Vector3> savedPassengerPositions;
    std::vector<Vector3> positionOfNewStrets;
    std::vector<Vector3> savedPassengerRotations;
    std::vector<Vector3> rotationsOfNewStrets;

    // The hub whose coins pay and whose passenger places grow; without one the stop does nothing.
    void UseHub(Controller& hub);
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void DeleteStop(int x);
    void OnShopPanel();
    void Concatenation(int rayon);
    TimedSequence Waiting();
    TimedSequence WaitingFor(float time);
    TimedSequence Black(int x);
    TimedSequence Tramsparency(int x);

    // The settings-store key under which a district is stored as bought (the one Saves reads back),
    // or nullptr for a number that has none: 7 and anything outside 1–6 and 8.
    static const char* KeyOf(int district);

    // Alpha the overlay changes by in each step of a fade.
    static constexpr float kFadeStep = 0.05f;

  private:
    static bool IsPlayerCar(const Collider& other);
    bool HasSecret() const;
    void ShowOffer();
    void CloseOffer();
    bool RefuseMisconfigured(int x);
    void RefuseShortBalance(int x);
    void TakePayment();
    void StoreDistrict(int x);
    void ShowTheBall();
    void DisableTriggerColliders();

    bool m_sold = false;
    Ref<Controller> m_hub;
};

} // namespace kerbside
