#pragma once

#include "core/Button.hpp"
#include "core/Ref.hpp"
#include "core/Slider.hpp"
#include "core/TimedSequence.hpp"

namespace kerbside {

// The draining countdown of a video offer: the slider loses `perSecond` of its value each second
// of game time (the first step at once) and, when it is empty, the offer button and the slider go.
// The hub's countdown and the one after a delivery differ only in their rate.
class OfferCountdown {
  public:
    static TimedSequence Drain(Ref<Slider> slider, Ref<Button> offer, float perSecond);
};

} // namespace kerbside
