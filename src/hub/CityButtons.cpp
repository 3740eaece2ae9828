/*
 * Shows and hides the city's offer and information widgets and opens the privacy policy in the
 * browser. The video offer fills its slider first and then starts the sequence that drains it.
 */
#include "hub/CityButtons.hpp"

#include "core/Time.hpp"
#include "hub/OfferCountdown.hpp"
#include "hub/SceneAccess.hpp"
#include "services/Browser.hpp"
#include "services/OperatorSettings.hpp"

namespace kerbside {

void CityButtons::OfferRewardedVideo() {
    SceneAccess::Show(showVideo);
    SceneAccess::Show(videoOfferSlider);
    // Without this a repeated offer would start from whatever value the slider held.
    if (videoOfferSlider)
        videoOfferSlider->value = 1;
    StartSequence(RunVideoOfferSlider());
}

TimedSequence CityButtons::RunVideoOfferSlider() {
    // The offer lasts about five seconds: 0.2 of the slider per second.
    return OfferCountdown::Drain(videoOfferSlider, showVideo, 0.2f);
}

void CityButtons::CloseInformationText() {
    SceneAccess::Hide(panelWithText);
}

void CityButtons::OpenPolit() {
    Browser::Open(OperatorSettings::Current().privacyPolicyUrl);
}

} // namespace kerbside
