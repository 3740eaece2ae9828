/*
 * Holds the one advert card that can be up at a time. Show() replaces the whole state, Advance()
 * adds up its time on screen, and Close() or Skip() takes it down. For a rewarded video the two
 * exclude each other: Skip() works until videoLength is reached, Close() from then on.
 */
#include "core/AdvertCard.hpp"

#include <algorithm>

namespace kerbside {

AdvertCard::State& AdvertCard::state() {
    static State s;
    return s;
}

void AdvertCard::Show(State card) {
    state() = std::move(card);
}

void AdvertCard::Advance(double realSeconds) {
    if (showing())
        state().shownSeconds += std::max(0.0, realSeconds);
}

bool AdvertCard::canClose() {
    const State& s = state();
    if (s.kind == Kind::RewardedVideo)
        return s.shownSeconds >= s.videoLength;
    return s.kind == Kind::Interstitial && s.shownSeconds >= s.closableAfter;
}

float AdvertCard::progress() {
    const State& s = state();
    // A video without a length counts as fully watched, which also keeps the division below from
    // dividing by zero.
    if (s.kind != Kind::RewardedVideo || s.videoLength <= 0)
        return s.kind == Kind::RewardedVideo ? 1.f : 0.f;
    return static_cast<float>(std::min(1.0, s.shownSeconds / s.videoLength));
}

bool AdvertCard::Close() {
    if (!canClose())
        return false;
    // Copied out because Clear() wipes the state; run last, so that a card the handler shows is
    // not cleared.
    auto handler = state().onClose;
    Clear();
    if (handler)
        handler();
    return true;
}

bool AdvertCard::Skip() {
    if (state().kind != Kind::RewardedVideo || canClose())
        return false;
    auto handler = state().onSkip;
    Clear();
    if (handler)
        handler();
    return true;
}

} // namespace kerbside
