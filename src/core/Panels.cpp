/*
 * Decides whether a panel is up by looking for an advert card first and then for one image that
 * passes IsPanel, either across the engine's components or in a given list.
 */
#include "core/Panels.hpp"

#include "core/AdvertCard.hpp"
#include "core/Engine.hpp"
#include "core/Image.hpp"

#include <algorithm>

namespace kerbside {
namespace {

constexpr float kReferenceArea = 1920.f * 1080.f;

} // namespace

bool Panels::IsPanel(const Widget& w) {
    auto* image = dynamic_cast<const Image*>(&w);
    if (!image || !image->raycastTarget)
        return false;
    // An object waiting to be destroyed is still alive until the frame ends, so it is ruled out
    // separately.
    if (!w.IsAlive() || w.isDestroyPending() || !w.gameObject().activeInHierarchy() || !w.enabled)
        return false;
    // The threshold is 414720 square units: 800 x 600 counts, 600 x 600 does not.
    return image->fullScreen || w.rect.width * w.rect.height >= kShareOfScreen * kReferenceArea;
}

bool Panels::AnyUp(const Engine& engine) {
    if (AdvertCard::showing())
        return true;
    return engine.AnyComponent<Image>([](const Image& image) { return IsPanel(image); });
}

bool Panels::AnyUp(const std::vector<Widget*>& widgets) {
    return AdvertCard::showing() ||
           std::any_of(widgets.begin(), widgets.end(), [](const Widget* w) { return w && IsPanel(*w); });
}

} // namespace kerbside
