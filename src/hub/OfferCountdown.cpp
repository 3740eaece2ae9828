/*
 * Drains a slider in a coroutine, one step per short wait, until it is empty.
 */
#include "hub/OfferCountdown.hpp"

#include "core/Time.hpp"
#include "hub/SceneAccess.hpp"

namespace kerbside {

TimedSequence OfferCountdown::Drain(Ref<Slider> slider, Ref<Button> offer, float perSecond) {
    while (slider) {
        slider->value -= perSecond * Time::deltaTime();
        co_await WaitSeconds(0.01f);
        // The slider may go during the wait, so it is tested again.
        if (!slider)
            break;
        if (slider->value <= 0) {
            SceneAccess::Hide(offer);
            SceneAccess::Hide(slider);
            break;
        }
    }
}

} // namespace kerbside
