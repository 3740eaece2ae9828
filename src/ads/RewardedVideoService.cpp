/*
 * Holds one process-wide pointer to the installed service; while it is null, callers get a local
 * simulation built on first use.
 */
#include "ads/RewardedVideoService.hpp"

#include "ads/LocalRewardedVideoService.hpp"

namespace kerbside {

namespace {

// Returns the pointer by reference so that Install can assign through it.
RewardedVideoService*& InstalledService() {
    static RewardedVideoService* installed = nullptr;
    return installed;
}

RewardedVideoService& FallbackService() {
    static LocalRewardedVideoService fallback;
    return fallback;
}

} // namespace

RewardedVideoService& RewardedVideoService::Current() {
    RewardedVideoService* installed = InstalledService();
    return installed != nullptr ? *installed : FallbackService();
}

void RewardedVideoService::Install(RewardedVideoService* service) {
    InstalledService() = service;
}

} // namespace kerbside
