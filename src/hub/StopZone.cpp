/*
 * Freezes the car when a collider tagged "P" enters, and keeps the stop picture and notice up
 * until it leaves. The release runs on its own timer, so the car can move again while the signs
 * are still shown.
 */
#include "hub/StopZone.hpp"

#include "hub/Controller.hpp"
#include "hub/SceneAccess.hpp"
#include "physics/Collider.hpp"

namespace kerbside {
namespace {

constexpr float kHoldSeconds = 0.3f;

} // namespace

void StopZone::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("P"))
        return;
    SceneAccess::Show(stopImages);
    SceneAccess::Show(stopNotice);
    if (Controller::I)
        SceneAccess::FreezeCar(Controller::I->rb);
    StartSequence(ReleaseAfterHold());
}

void StopZone::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("P"))
        return;
    SceneAccess::Hide(stopImages);
    SceneAccess::Hide(stopNotice);
}

TimedSequence StopZone::ReleaseAfterHold() {
    co_await WaitSeconds(kHoldSeconds);
    // The controller is looked up anew, as it may have gone during the wait. Releasing clears all
    // constraints and does not restore earlier ones.
    if (Controller::I)
        SceneAccess::ReleaseCar(Controller::I->rb);
}

} // namespace kerbside
