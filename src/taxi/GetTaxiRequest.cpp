/*
 * Runs a taxi order from request to delivery as a chain of screen fades. GetRequest,
 * CancelRequest, PickUp and Deliver freeze the car and start Black, which darkens the overlay,
 * changes the scene in ActAtFullBlack and hands over to Tramsparency. That one clears the overlay
 * and lets ActWhenClear release the car. The occasion number travels along the chain and picks the
 * work at both ends. Trip, markers and buttons belong to the hub, so instances given the same hub
 * act on the same order.
 */
#include "taxi/GetTaxiRequest.hpp"

#include "core/Log.hpp"
#include "core/MeshRenderer.hpp"
#include "core/Random.hpp"
#include "core/SettingsStore.hpp"
#include "core/Time.hpp"
#include "core/lang/Texts.hpp"
#include "hub/CityButtons.hpp"
#include "hub/Controller.hpp"
#include "hub/SceneAccess.hpp"
#include "hub/SettingsKeys.hpp"
#include "physics/Collider.hpp"
#include "taxi/TaxiEvents.hpp"

#include <cmath>
#include <limits>
#include <string>

namespace kerbside {
namespace {

constexpr float kNearestPlace = 20;
constexpr float kNearRing = 250;
constexpr float kFarRing = 850;
constexpr int kShortestTrip = 300;
// Alpha change per second of frame time: a 0.02 s frame moves the overlay by 0.04, so a full fade
// takes about 25 steps.
constexpr float kFadeSpeed = 2;
constexpr float kFadeStepWait = 0.01f;
constexpr float kHoldAtBlack = 0.3f;
constexpr float kTextSeconds = 3;

enum Occasion { kRequest = 0, kCancel = 1, kPickUp = 2, kDelivery = 3 };

// A marker counts as there until its destroy takes effect at the end of the frame only for the
// engine; for the trip it is gone the moment it is destroyed.
bool Exists(const Ref<SceneObject>& marker) {
    return marker && !marker->isDestroyPending();
}

void DestroyIfExists(const Ref<SceneObject>& marker) {
    if (Exists(marker))
        Object::Destroy(marker.get());
}

// Lets the rotation table be shorter than the position table: a place without an entry gets the
// fallback.
Vector3 EntryOr(const std::vector<Vector3>& table, int index, Vector3 fallback) {
    if (index < 0 || index >= static_cast<int>(table.size()))
        return fallback;
    return table[static_cast<size_t>(index)];
}

// Puts a fresh marker from its template at a place of the tables.
Ref<SceneObject> PlaceMarker(const Template& markerTemplate, const Controller& hub, int place) {
    SceneObject* marker = markerTemplate.Instantiate();
    if (!marker)
        return {};
    // The place is used unchecked here; both callers draw it from the range of this table.
    marker->transform().SetPosition(hub.passengerPositions[static_cast<size_t>(place)]);
    marker->transform().SetEulerAngles(EntryOr(hub.passengerRotations, place, Vector3::zero()));
    return Ref<SceneObject>(marker);
}

} // namespace

void GetTaxiRequest::GetRequest() {
    if (!m_hub)
        return;
    Controller& hub = *m_hub;
    TaxiEvents::kRequest.Emit();
    SceneAccess::Hide(hub.reward);
    DestroyIfExists(hub.destination);
    // The phase goes back before the fade, as OnTriggerEnter reads it to tell a pick-up from a
    // delivery.
    hub.trip.phase = Trip::Phase::kToPassenger;
    SceneAccess::FreezeCar(hub.rb);
    SceneAccess::Hide(hub.requestButton);
    SceneAccess::Hide(hub.cancelRequestButton);
    StartSequence(Black(kRequest));
}

// Texts, arrow and destination go at once; the passenger marker goes only when Black has reached
// full dark.
void GetTaxiRequest::CancelRequest() {
    if (!m_hub)
        return;
    Controller& hub = *m_hub;
    TaxiEvents::kCancel.Emit();
    if (hub.advertsOn)
        AskForInterstitial();
    SceneAccess::Hide(hub.goToPassengerText);
    SceneAccess::Hide(hub.deliverPassengerText);
    SceneAccess::FreezeCar(hub.rb);
    SceneAccess::Hide(hub.arrow);
    DestroyIfExists(hub.destination);
    SceneAccess::Hide(hub.cancelRequestButton);
    StartSequence(Black(kCancel));
}

void GetTaxiRequest::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("P") || !m_hub)
        return;
    Controller& hub = *m_hub;
    if (hub.trip.toDestination())
        Deliver(hub.trip.fare());
    else
        PickUp();
}

void GetTaxiRequest::Deliver(int fare) {
    Controller& hub = *m_hub;
    SceneAccess::FreezeCar(hub.rb);
    StartSequence(Black(kDelivery));
    hub.wallet.Add(fare);
    // CarPower compares this running total with its next threshold: 700 plus a trip of 450 gives
    // 1150, which passes a threshold of 1000 and earns a level.
    hub.drivenDistance += static_cast<float>(hub.trip.lengthMetres);
    SettingsStore::Current().SetFloat(SettingsKeys::kDeliveredDistance, hub.drivenDistance);
    SceneAccess::Show(hub.reward);
    SceneAccess::SetText(hub.reward, Texts::Format("common.earned", {std::to_string(fare)}));
    StartSequence(Waiting(2));
    // The marker is only hidden and disarmed, so it cannot trigger a second delivery; the next
    // GetRequest or CancelRequest destroys it.
    if (Exists(hub.destination))
        MakeInert(*hub.destination, false);
    SceneAccess::Hide(hub.passengerMarker);
    SceneAccess::Hide(hub.arrow);
    TaxiEvents::kDelivery.Emit(hub.trip.lengthMetres, fare, hub.wallet.coins());
}

void GetTaxiRequest::PickUp() {
    Controller& hub = *m_hub;
    TaxiEvents::kPickup.Emit(hub.trip.passengerPlace);
    // Locked during the fade, so that a cancel cannot start a second fade across this one;
    // ActWhenClear unlocks it.
    if (hub.cancelRequestButton)
        hub.cancelRequestButton->interactable = false;
    StartSequence(Black(kPickUp));
    PlaceDestination();
    SceneAccess::FreezeCar(hub.rb);
}

// Looks within 250 of the car first and widens to 850 only when that fails. The former passenger
// marker is removed beforehand, so a failure leaves none standing.
void GetTaxiRequest::PositionClient() {
    if (!m_hub)
        return;
    Controller& hub = *m_hub;
    DestroyIfExists(hub.passengerMarker);
    if (TryPlacePassenger(kNearestPlace, kNearRing))
        return;
    if (TryPlacePassenger(kNearestPlace, kFarRing))
        return;
    TaxiEvents::kPassengerNotPlaced.Emit();
}

// Makes at most as many random draws as the table has places. Draws can repeat, so false does not
// prove that no place fits; an empty table gives false at once. passengerPlace changes with each
// draw and belongs to a placed passenger only when the result is true.
bool GetTaxiRequest::TryPlacePassenger(float nearest, float farthest) {
    Controller& hub = *m_hub;
    // Without the car there is nowhere to measure from.
    if (!hub.rb)
        return false;
    Vector3 car = hub.rb->gameObject().transform().position();
    int n = static_cast<int>(hub.passengerPositions.size());
    for (int attempt = 0; attempt < n; ++attempt) {
        hub.trip.passengerPlace = Random::Range(0, n);
        Vector3 place = hub.passengerPositions[static_cast<size_t>(hub.trip.passengerPlace)];
        float d = Vector3::Distance(car, place);
        if (d > nearest && d <= farthest) {
            hub.passengerMarker = PlaceMarker(hub.passengerMarkerTemplate, hub, hub.trip.passengerPlace);
            if (!hub.passengerMarker) {
                Log::Line("the passenger marker has no template; no passenger placed");
                return false;
            }
            TaxiEvents::kPassengerPlaced.Emit(hub.trip.passengerPlace, place, car);
            return true;
        }
    }
    return false;
}

// Draws random places until one lies at least 300 from the passenger, with at most n tries. Place,
// length and phase are set together once the marker exists, so after a failure the trip keeps its
// old values.
void GetTaxiRequest::PlaceDestination() {
    if (!m_hub)
        return;
    Controller& hub = *m_hub;
    int n = static_cast<int>(hub.passengerPositions.size());
    if (hub.trip.passengerPlace < 0 || hub.trip.passengerPlace >= n) {
        TaxiEvents::kDestinationNotPlaced.Emit();
        return;
    }
    Vector3 passengerPlace = hub.passengerPositions[static_cast<size_t>(hub.trip.passengerPlace)];
    for (int attempt = 0; attempt < n; ++attempt) {
        // The last place of the table is never drawn here: the range stops one short.
        int b = Random::Range(0, n - 1);
        Vector3 place = hub.passengerPositions[static_cast<size_t>(b)];
        int length = Trip::WholeUnits(Vector3::Distance(place, passengerPlace));
        if (length < kShortestTrip)
            continue;
        hub.destination = PlaceMarker(hub.destinationTemplate, hub, b);
        if (!hub.destination) {
            Log::Line("the destination marker has no template; no destination placed");
            break;
        }
        hub.trip.destinationPlace = b;
        hub.trip.lengthMetres = length;
        hub.trip.phase = Trip::Phase::kToDestination;
        TaxiEvents::kDestinationPlaced.Emit(b, place, length);
        return;
    }
    TaxiEvents::kDestinationNotPlaced.Emit();
}

// The hub may go away during a wait, so m_hub is tested again before the overlay or the scene is
// touched.
TimedSequence GetTaxiRequest::Black(int x) {
    while (m_hub) {
        Ref<Image> overlay = m_hub->blackColorImage;
        // Without an overlay the screen counts as dark at once.
        if (!overlay || overlay->color.a >= 1)
            break;
        overlay->color.a += kFadeSpeed * Time::deltaTime();
        co_await WaitSeconds(kFadeStepWait);
    }
    if (!m_hub)
        co_return;
    ActAtFullBlack(x);
    co_await WaitSeconds(kHoldAtBlack);
    StartSequence(Tramsparency(x));
}

// A request gets its passenger marker here, in the dark, while a pick-up has had its destination
// placed before the fade. Cancel and delivery share one clean-up.
void GetTaxiRequest::ActAtFullBlack(int x) {
    Controller& hub = *m_hub;
    switch (x) {
    case kRequest:
        SceneAccess::Show(hub.arrow);
        SceneAccess::Show(hub.roofSign);
        PositionClient();
        break;
    case kCancel:
    case kDelivery:
        SceneAccess::Hide(hub.roofBox);
        SceneAccess::Hide(hub.roofSign);
        SceneAccess::Hide(hub.cancelRequestButton);
        DestroyIfExists(hub.passengerMarker);
        break;
    case kPickUp:
        SceneAccess::Show(hub.deliverPassengerText);
        StartSequence(Waiting(3));
        if (hub.advertsOn)
            AskForInterstitial();
        SceneAccess::Show(hub.roofBox);
        // Stays as a disabled object until a cancel, a delivery or the next PositionClient
        // destroys it.
        if (Exists(hub.passengerMarker))
            MakeInert(*hub.passengerMarker, true);
        break;
    default:
        break;
    }
}

TimedSequence GetTaxiRequest::Tramsparency(int x) {
    if (!m_hub)
        co_return;
    // Starts the way back from full alpha, whatever Black's last step added beyond 1.
    if (m_hub->blackColorImage)
        m_hub->blackColorImage->color = Color::White();
    while (m_hub) {
        Ref<Image> overlay = m_hub->blackColorImage;
        if (!overlay || overlay->color.a <= 0)
            break;
        overlay->color.a -= kFadeSpeed * Time::deltaTime();
        co_await WaitSeconds(kFadeStepWait);
    }
    if (!m_hub)
        co_return;
    ActWhenClear(x);
    // The last step can leave alpha below 0, and the next Black adds to the value it finds, so it
    // is set back to clear.
    if (m_hub->blackColorImage)
        m_hub->blackColorImage->color = Color::Clear();
}

// Releasing the car and unlocking the cancel button apply to each occasion; a pick-up needs
// nothing more.
void GetTaxiRequest::ActWhenClear(int x) {
    Controller& hub = *m_hub;
    SceneAccess::ReleaseCar(hub.rb);
    if (hub.cancelRequestButton)
        hub.cancelRequestButton->interactable = true;
    switch (x) {
    case kRequest:
        SceneAccess::Show(hub.goToPassengerText);
        StartSequence(Waiting(1));
        SceneAccess::Show(hub.cancelRequestButton);
        break;
    case kCancel:
        SceneAccess::Show(hub.requestButton);
        break;
    case kDelivery:
        SceneAccess::Show(hub.requestButton);
        if (hub.advertsOn && hub.cityButtons)
            hub.cityButtons->OfferRewardedVideo();
        break;
    default:
        break;
    }
}

// The number selects the text to hide after three seconds: 1 the way to the passenger, 2 the
// reward, 3 the delivery text. Other values end at once, without a wait.
TimedSequence GetTaxiRequest::Waiting(int select) {
    if (select < 1 || select > 3)
        co_return;
    co_await WaitSeconds(kTextSeconds);
    if (!m_hub)
        co_return;
    Controller& hub = *m_hub;
    if (select == 1)
        SceneAccess::Hide(hub.goToPassengerText);
    if (select == 2)
        SceneAccess::Hide(hub.reward);
    if (select == 3)
        SceneAccess::Hide(hub.deliverPassengerText);
}

void GetTaxiRequest::MakeInert(SceneObject& marker, bool clearTriggerFlags) {
    for (MeshRenderer* mesh : marker.GetComponentsInChildren<MeshRenderer>(true))
        mesh->enabled = false;
    for (Collider* collider : marker.GetComponentsInChildren<Collider>(true)) {
        collider->enabled = false;
        if (clearTriggerFlags)
            collider->isTrigger = false;
    }
}

void GetTaxiRequest::AskForInterstitial() {
    if (m_hub && m_hub->interstitials)
        m_hub->interstitials->ShowInterstitialAd();
}

void GetTaxiRequest::UseHub(Controller& hub) {
    m_hub = Ref<Controller>(&hub);
}

} // namespace kerbside
