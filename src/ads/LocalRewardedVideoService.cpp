#include "ads/LocalRewardedVideoService.hpp"

#include "core/AdvertCard.hpp"
#include "core/Log.hpp"
#include "core/Time.hpp"
#include "core/lang/Texts.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

namespace kerbside {

LocalRewardedVideoService::LocalRewardedVideoService(std::function<double()> clock)
    : m_clock(std::move(clock)) {}

bool LocalRewardedVideoService::IsValidGameId(const std::string& gameId) {
    return gameId.size() == 7 &&
           std::all_of(gameId.begin(), gameId.end(), [](unsigned char c) { return std::isdigit(c); });
}

double LocalRewardedVideoService::Now() const {
    return m_clock ? m_clock() : Time::unscaledTimeAsDouble();
}

void LocalRewardedVideoService::StartLoading() {
    m_loadStarted = Now();
}

void LocalRewardedVideoService::Initialize(const std::string& gameId, bool testMode) {
    // Like an advert SDK, a second initialise of the same game changes nothing: the placements
    // already loading or loaded stay so.
    if (m_initialized && gameId == m_gameId && testMode == m_testMode)
        return;
    m_gameId = gameId;
    m_testMode = testMode;
    m_initialized = IsValidGameId(gameId);
    if (!m_initialized) {
        Log::Warning("rewarded video: the game identifier \"" + gameId +
                     "\" is not 7 digits; no video will load");
        return;
    }
    StartLoading();
}

bool LocalRewardedVideoService::IsReady(const std::string& placementId) {
    if (!supported || !m_initialized || placementId.empty() || AdvertCard::showing())
        return false;
    double now = Now();
    // The clock starts again with every engine; a load begun under an earlier one starts over.
    if (now < m_loadStarted)
        m_loadStarted = now;
    return now - m_loadStarted >= loadSeconds;
}

RewardedVideoService::PlacementContent
LocalRewardedVideoService::GetPlacementContent(const std::string& placementId) {
    if (!IsReady(placementId))
        return {};
    return PlacementContent{placementId, true};
}

void LocalRewardedVideoService::Show(const PlacementContent& content, FinishHandler onFinish) {
    auto finish = [onFinish](ShowResult result) {
        if (onFinish)
            onFinish(result);
    };
    bool fails = failAlways || failNextShow;
    failNextShow = false;
    if (fails || !content || !IsReady(content.placementId)) {
        finish(ShowResult::Failed);
        return;
    }
    ++m_showCount;
    // The placement is used up; the next video loads while this one plays.
    StartLoading();
    AdvertCard::State card;
    card.kind = AdvertCard::Kind::RewardedVideo;
    card.title = Texts::Get("ads.rewardedVideo");
    card.videoLength = videoLength;
    card.onClose = [finish] { finish(ShowResult::Finished); };
    card.onSkip = [finish] { finish(ShowResult::Skipped); };
    AdvertCard::Show(std::move(card));
}

} // namespace kerbside
