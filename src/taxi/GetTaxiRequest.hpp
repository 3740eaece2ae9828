#pragma once

#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/TimedSequence.hpp"

namespace kerbside {

class Collider;
class Controller;
class SceneObject;

// The taxi order cycle: taking a request, the fades, placing the passenger and the destination,
// the pick-up and the delivery. It keeps nothing of its own; the trip lives in the hub it is given
// (without one it does nothing). One instance serves the two request buttons, and every marker
// carries one for its trigger.
class GetTaxiRequest : public Component {
  public:
    void UseHub(Controller& hub);
    void GetRequest();
    void CancelRequest();
    void OnTriggerEnter(Collider& other) override;
    void PositionClient();
    void PlaceDestination();
    TimedSequence Black(int x);
    TimedSequence Tramsparency(int x);
    TimedSequence Waiting(int select);

  private:
    void Deliver(int fare);
    void PickUp();
    void ActAtFullBlack(int x);
    void ActWhenClear(int x);
    bool TryPlacePassenger(float nearest, float farthest);
    static void MakeInert(SceneObject& marker, bool clearTriggerFlags);
    void AskForInterstitial();

    Ref<Controller> m_hub;
};

} // namespace kerbside
