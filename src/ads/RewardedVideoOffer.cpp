#include "ads/RewardedVideoOffer.hpp"

#include "ads/AdvertEvents.hpp"
#include "core/Ref.hpp"
#include "hub/CityButtons.hpp"
#include "hub/Controller.hpp"
#include "hub/SceneAccess.hpp"
#include "services/OperatorSettings.hpp"

#include <string>

namespace kerbside {

namespace {

RewardedVideoService& Service() {
    return RewardedVideoService::Current();
}

} // namespace

void RewardedVideoOffer::Awake() {
    if (!Service().IsSupported())
        return;
    Service().Initialize(OperatorSettings::Current().rewardedVideoGameId, false);
}

void RewardedVideoOffer::RewardedVideo() {
    if (!Service().IsReady(rewardedType))
        return;
    RewardedVideoService::PlacementContent content = Service().GetPlacementContent(rewardedType);
    // The service reports when it likes; by then this scene may be gone.
    Ref<RewardedVideoOffer> self(this);
    Service().Show(content, [self](ShowResult result) {
        if (self)
            self->HandleShowResult(result);
    });
}

long long RewardedVideoOffer::BonusFor(int tripLength) {
    // The reward is computed in 32-bit floating point, as at the delivery.
    float reward = static_cast<float>(tripLength) * Trip::kCoinsPerMetre;
    return 2LL * static_cast<long long>(reward);
}

void RewardedVideoOffer::HandleShowResult(ShowResult result) {
    if (result != ShowResult::Finished || !Controller::I)
        return;
    Controller& hub = *Controller::I;
    int before = hub.wallet.coins();
    hub.wallet.Add(BonusFor(hub.trip.lengthMetres));
    if (hub.cityButtons) {
        SceneAccess::Hide(hub.cityButtons->showVideo);
        SceneAccess::Hide(hub.cityButtons->videoOfferSlider);
    }
    // The bonus never exceeds 0.8 of the largest int, so what was added fits an int.
    int added = static_cast<int>(static_cast<long long>(hub.wallet.coins()) - before);
    AdvertEvents::kVideoReward.Emit(added, hub.wallet.coins());
}

} // namespace kerbside
