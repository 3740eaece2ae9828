#include "hub/Controller.hpp"

#include "core/AudioListener.hpp"
#include "core/Image.hpp"
#include "core/SceneManager.hpp"
#include "core/SingleInstance.hpp"
#include "core/Time.hpp"
#include "hub/OfferCountdown.hpp"
#include "hub/SceneAccess.hpp"
#include "hub/SceneNumbers.hpp"
#include "physics/Physics.hpp"
#include "places/PassengerPlaceTables.hpp"

#include <string>

namespace kerbside {

Controller::Controller()
    : passengerPositions(PassengerPlaceTables::Positions()),
      passengerRotations(PassengerPlaceTables::Rotations()) {}

Ref<Controller> Controller::I;

void Controller::Awake() {
    RegisterSingleInstance(*this, I);
}

void Controller::Start() {
    // Layers 8 and 9 hold things that must pass through each other.
    Physics::IgnoreLayerCollision(8, 9);
    SceneAccess::SetText(wallet.label, std::to_string(wallet.coins()));
}

void Controller::FixedUpdate() {
    if (!arrow || !arrow->activeSelf())
        return;
    if (passengerMarker && !trip.toDestination())
        TurnArrowToward(passengerMarker);
    if (destination && trip.toDestination())
        TurnArrowToward(destination);
}

void Controller::TurnArrowToward(const Ref<SceneObject>& target) {
    if (!tr)
        return;
    tr->transform().LookAt(target->transform().position(), Vector3::up());
}

void Controller::Pause() {
    SceneAccess::Hide(closeShopButton);
    AudioListener::SetPause(true);
    SceneAccess::Show(imageForPause);
    StartSequence(ForPause());
    SceneAccess::Hide(pauseButton);
}

TimedSequence Controller::ForPause() {
    while (true) {
        co_await WaitSeconds(0.01f);
        // Without a curtain there is nothing to close: the pause takes hold at once.
        if (!imageForPause)
            break;
        imageForPause->fillAmount += 3 * Time::deltaTime();
        if (imageForPause->fillAmount >= 1)
            break;
    }
    Time::SetTimeScale(0);
    // A pause taken during a pick-up or delivery fade shows its menu, not the black: the fade,
    // stopped with the time, is put away until the play goes on.
    SceneAccess::Hide(blackColorImage);
    SceneAccess::Show(shopPanel);
    SceneAccess::Show(controlTypeText);
    SceneAccess::Show(selectMobileType);
    SceneAccess::Show(continueButton);
    SceneAccess::Show(exitToTheMainMenu);
}

void Controller::Continue() {
    if (imageForPause)
        imageForPause->fillAmount = 0;
    Time::SetTimeScale(1);
    SceneAccess::Hide(shopPanel);
    AudioListener::SetPause(false);
    SceneAccess::Hide(controlTypeText);
    SceneAccess::Hide(selectMobileType);
    SceneAccess::Hide(continueButton);
    SceneAccess::Hide(exitToTheMainMenu);
    SceneAccess::Show(pauseButton);
    SceneAccess::Hide(imageForPause);
    SceneAccess::Show(blackColorImage);
}

void Controller::ExitMainMenu() {
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
    SceneManager::LoadScene(SceneNumbers::kMenu);
}

TimedSequence Controller::WaitingFor(float x) {
    // The car starts this on its own component, so the hub may be gone when the wait ends.
    Ref<Controller> self(this);
    co_await WaitSeconds(5);
    if (!self)
        co_return;
    if (x == 1)
        SceneAccess::Hide(powerRaisedText);
}

void Controller::OfferRewardedVideo() {
    SceneAccess::Show(videoOfferSlider);
    if (videoOfferSlider)
        videoOfferSlider->value = 1;
    StartSequence(RunVideoOfferSlider());
}

TimedSequence Controller::RunVideoOfferSlider() {
    return OfferCountdown::Drain(videoOfferSlider, showVideo, 0.3f);
}

} // namespace kerbside
