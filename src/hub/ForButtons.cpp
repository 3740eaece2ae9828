/*
 * Runs the rewarded video offer, closes the information panel and opens the privacy policy in the
 * browser. The offer's widgets are shown before the drain sequence starts.
 */
#include "hub/ForButtons.hpp"

#include "core/Time.hpp"
#include "hub/OfferCountdown.hpp"
#include "hub/SceneAccess.hpp"
#include "services/Browser.hpp"
#include "services/OperatorSettings.hpp"

namespace kerbside {

void ForButtons::RewardedVid() {
    SceneAccess::Show(showVideo);
    SceneAccess::Show(sliderForShowVid);
    // Refilled for each offer, since the slider may still hold a lower value; without a slider
    // only this step is skipped.
    if (sliderForShowVid)
        sliderForShowVid->value = 1;
    StartSequence(ForSliderShowVid());
}

TimedSequence ForButtons::ForSliderShowVid() {
    // The offer lasts about five seconds: 0.2 of the slider per second.
    return OfferCountdown::Drain(sliderForShowVid, showVideo, 0.2f);
}

void ForButtons::CloseInformationText() {
    SceneAccess::Hide(panelWithText);
}

void ForButtons::OpenPolit() {
    Browser::Open(OperatorSettings::Current().privacyPolicyUrl);
}

} // namespace kerbside
