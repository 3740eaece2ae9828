/*
 * Freezes the player's car when it enters the zone, shows the stop picture and the notice, and
 * releases the car after a short hold. The picture and notice stay until the car drives out.
 */
#include "hub/JustStop.hpp"

#include "hub/Controller.hpp"
#include "hub/SceneAccess.hpp"
#include "physics/Collider.hpp"

namespace kerbside {
namespace {

constexpr float kHoldSeconds = 0.3f;

} // namespace

void JustStop::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("P"))
        return;
    SceneAccess::Show(stopImages);
    SceneAccess::Show(thereWillBeManyObjs);
    if (Controller::I)
        SceneAccess::FreezeCar(Controller::I->rb);
    // The release comes from a timer and not from OnTriggerExit, because a frozen car can't drive
    // out of the zone.
    StartSequence(ReleaseAfterHold());
}

void JustStop::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("P"))
        return;
    SceneAccess::Hide(stopImages);
    SceneAccess::Hide(thereWillBeManyObjs);
}

TimedSequence JustStop::ReleaseAfterHold() {
    co_await WaitSeconds(kHoldSeconds);
    if (Controller::I)
        SceneAccess::ReleaseCar(Controller::I->rb);
}

} // namespace kerbside
