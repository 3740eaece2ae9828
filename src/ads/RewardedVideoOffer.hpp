#pragma once

#include "ads/RewardedVideoService.hpp"
#include "core/Component.hpp"

#include <string>

namespace kerbside {

// The rewarded video after a delivery: initialises the platform's video service when created,
// shows the video when the offer button is pressed and the video is ready, and pays twice the
// trip's reward again when the video was watched to its end.
class RewardedVideoOffer : public Component {
  public:
    using ShowResult = RewardedVideoService::ShowResult;

    std::string rewardedType = "rewardedVideo";

    void Awake() override;
    void RewardedVideo();
    void HandleShowResult(ShowResult result);

    // The bonus a finished video pays for a trip of `tripLength` whole units: twice the trip's
    // reward, which is the length × 0.4 truncated.
    static long long BonusFor(int tripLength);
};

} // namespace kerbside
