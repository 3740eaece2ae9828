#pragma once

#include <functional>
#include <string>

namespace kerbside {

// The rewarded-video advert service of the platform, as the game uses it: a real advert SDK can
// stand behind this interface; the game ships a local simulation (LocalRewardedVideoService).
class RewardedVideoService {
  public:
    enum class ShowResult { Failed, Skipped, Finished };
    using FinishHandler = std::function<void(ShowResult)>;

    // What a placement holds when it can be shown: a video advert of that placement.
    struct PlacementContent {
        std::string placementId;
        bool isVideo = false;
        explicit operator bool() const { return isVideo; }
    };

    virtual ~RewardedVideoService() = default;

    // Whether the service can run on this device at all.
    virtual bool IsSupported() const = 0;
    // Prepares the placements of the operator's game in the background.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    // True when a video of the placement can be shown now.
    virtual bool IsReady(const std::string& placementId) = 0;
    // The placement's content; empty when there is nothing to show.
    virtual PlacementContent GetPlacementContent(const std::string& placementId) = 0;
    // Shows the video; afterwards `onFinish` is called once, at a moment of the service's choosing.
    virtual void Show(const PlacementContent& content, FinishHandler onFinish) = 0;

    // The service the game uses now (the platform installs it; tests install their own). Until
    // something is installed, and after Install(nullptr), it is a process-wide local simulation.
    // Install does not take ownership: the installed service must outlive its use.
    static RewardedVideoService& Current();
    static void Install(RewardedVideoService* service);
};

} // namespace kerbside
