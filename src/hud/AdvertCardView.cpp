/*
 * Draws the advert card and turns taps and button presses into AdvertCard::Close or
 * AdvertCard::Skip. The view keeps no card state of its own: Draw, ShownButton, PressShownButton
 * and Tap ask AdvertCard afresh, whether a card is showing, whether it can close, and which kind
 * it is. These decisions must stay in step, or the button on screen and the one that answers would
 * differ. Drawing and hit-testing also share the same rectangle functions, so moving a button
 * there moves both.
 */
#include "hud/AdvertCardView.hpp"

#include "core/AdvertCard.hpp"
#include "core/lang/Digits.hpp"
#include "core/lang/Texts.hpp"
#include "hud/HudFonts.hpp"
#include "hud/ScreenRectCorners.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kerbside {
namespace {

const Color kCardColor{0.07f, 0.09f, 0.15f, 1};
const Color kCloseColor{0.2f, 0.55f, 0.25f, 1};
const Color kSkipColor{0.35f, 0.36f, 0.42f, 1};

} // namespace

ScreenRect AdvertCardView::CloseButton(const HudLayout& layout) {
    return layout.Place({1, 0, -200, 90, 320, 100});
}

ScreenRect AdvertCardView::SkipButton(const HudLayout& layout) {
    return layout.Place({1, 1, -220, -100, 360, 100});
}

ScreenRect AdvertCardView::ProgressBar(const HudLayout& layout) {
    return layout.Place({0.5f, 1, 0, -230, 1400, 26});
}

ScreenRect AdvertCardView::CornerLabel(const HudLayout& layout) {
    return layout.Place({0, 0, 220, 70, 360, 60});
}

ScreenRect AdvertCardView::Title(const HudLayout& layout) {
    return layout.Place({0.5f, 0.42f, 0, 0, 1600, 260});
}

ScreenRect AdvertCardView::Caption(const HudLayout& layout) {
    // Placed from the bar, so the two move together: where Pixels gives back its argument, a bar
    // at y 800 puts the caption at 730 to 780, a gap of 20.
    const ScreenRect bar = ProgressBar(layout);
    return {bar.x, bar.y - layout.Pixels(70), bar.width, layout.Pixels(50)};
}

void AdvertCardView::DrawButton(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
                                const ScreenRect& r, const char* label, Color fill) {
    float rounding = r.height * 0.2f;
    list.AddRectFilled(TopLeft(r), BottomRight(r), HudText::ToImColor(fill), rounding);
    // The outline follows the layout's scale but stays at least one pixel thick, so it survives on
    // small screens.
    list.AddRect(TopLeft(r), BottomRight(r), HudText::ToImColor({1, 1, 1, 0.5f}), rounding, 0,
                 std::max(1.f, layout.Pixels(3)));
    m_text.Draw(list, fonts, layout.TextPixels(kButtonPixels), r, label, Color::White(),
                HudText::Align::Center, false);
}

void AdvertCardView::Draw(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout) {
    if (!AdvertCard::showing())
        return;
    const AdvertCard::State& card = AdvertCard::current();
    ScreenRect screen = layout.Screen();
    // Drawn first and fully opaque, since later shapes in the list paint over earlier ones.
    list.AddRectFilled(TopLeft(screen), BottomRight(screen), HudText::ToImColor(kCardColor));
    m_text.Draw(list, fonts, layout.TextPixels(kCornerPixels), CornerLabel(layout), Texts::Get("ads.advert"),
                {0.7f, 0.72f, 0.8f, 1}, HudText::Align::Left, false);
    const std::string& title = card.title.empty() ? Texts::Get("ads.advert") : card.title;
    m_text.Draw(list, fonts, layout.TextPixels(kTitlePixels), Title(layout), title, Color::White(),
                HudText::Align::Center, true);

    if (card.kind == AdvertCard::Kind::Interstitial) {
        if (AdvertCard::canClose()) {
            DrawButton(list, fonts, layout, CloseButton(layout), Texts::Get("common.close").c_str(),
                       kCloseColor);
        } else {
            // Rounded up and held at 1 or more: with closableAfter 5 and 2.7 seconds shown, 2.3
            // are left and the text says 3, and it cannot say 0 while the card still refuses to
            // close.
            int wait = static_cast<int>(std::ceil(card.closableAfter - card.shownSeconds));
            // The string lives on between frames and the next call appends, so without this the
            // countdowns would pile up.
            m_countdown.clear();
            Texts::AppendFormatted(m_countdown, "ads.closeIn", {Digits(std::max(wait, 1)).text()});
            m_text.Draw(list, fonts, layout.TextPixels(kCountdownPixels), CloseButton(layout), m_countdown,
                        {0.8f, 0.82f, 0.9f, 1}, HudText::Align::Center, false);
        }
        return;
    }

    ScreenRect bar = ProgressBar(layout);
    list.AddRectFilled(TopLeft(bar), BottomRight(bar), HudText::ToImColor({1, 1, 1, 0.18f}),
                       bar.height * 0.5f);
    ScreenRect done = bar;
    // Only the width shrinks, so the fill grows from the bar's left edge: a bar 1400 wide at
    // progress 0.25 is filled for 350.
    done.width *= AdvertCard::progress();
    if (done.width > 0)
        list.AddRectFilled(TopLeft(done), BottomRight(done), HudText::ToImColor({0.95f, 0.75f, 0.1f, 1}),
                           bar.height * 0.5f);
    const ScreenRect caption = Caption(layout);
    if (AdvertCard::canClose()) {
        m_text.Draw(list, fonts, layout.TextPixels(kCaptionPixels), caption, Texts::Get("ads.watched"),
                    Color::White(), HudText::Align::Center, false);
        DrawButton(list, fonts, layout, CloseButton(layout), Texts::Get("common.close").c_str(), kCloseColor);
    } else {
        m_text.Draw(list, fonts, layout.TextPixels(kCaptionPixels), caption, Texts::Get("ads.watchToTheEnd"),
                    {0.85f, 0.87f, 0.95f, 1}, HudText::Align::Center, false);
        DrawButton(list, fonts, layout, SkipButton(layout), Texts::Get("ads.skip").c_str(), kSkipColor);
    }
}

std::optional<ScreenRect> AdvertCardView::ShownButton(const HudLayout& layout) {
    if (!AdvertCard::showing())
        return std::nullopt;
    // Asked before the kind, so a video that may be closed offers close and no longer skip; an
    // interstitial still counting down has no button.
    if (AdvertCard::canClose())
        return CloseButton(layout);
    if (AdvertCard::current().kind == AdvertCard::Kind::RewardedVideo)
        return SkipButton(layout);
    return std::nullopt;
}

bool AdvertCardView::PressShownButton() {
    if (!AdvertCard::showing())
        return false;
    if (AdvertCard::canClose())
        return AdvertCard::Close();
    // The result is what Skip itself reports, and an interstitial that cannot close yet gives
    // false without calling it.
    return AdvertCard::current().kind == AdvertCard::Kind::RewardedVideo && AdvertCard::Skip();
}

bool AdvertCardView::Tap(float downX, float downY, float x, float y, const HudLayout& layout) {
    if (!AdvertCard::showing())
        return false;
    auto on = [&](const ScreenRect& button) {
        return button.Contains(downX, downY) && button.Contains(x, y);
    };
    if (AdvertCard::canClose()) {
        if (on(CloseButton(layout)))
            AdvertCard::Close();
    } else if (AdvertCard::current().kind == AdvertCard::Kind::RewardedVideo && on(SkipButton(layout))) {
        AdvertCard::Skip();
    }
    // A miss, or a tap during the countdown, is taken too, so it cannot reach what lies under the
    // card.
    return true;
}

} // namespace kerbside
