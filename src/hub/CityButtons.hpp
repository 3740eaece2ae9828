#pragma once

#include "core/Button.hpp"
#include "core/Component.hpp"
#include "core/Image.hpp"
#include "core/Ref.hpp"
#include "core/Slider.hpp"
#include "core/TimedSequence.hpp"

namespace kerbside {

// Small widget operations of the city: the video offer after a delivery, the information panel
// and the privacy-policy link.
class CityButtons : public Component {
  public:
    Ref<Button> showVideo;
    Ref<Slider> videoOfferSlider;
    Ref<Image> panelWithText;

    void OfferRewardedVideo();
    TimedSequence RunVideoOfferSlider();
    void CloseInformationText();
    void OpenPolit();
};

} // namespace kerbside
