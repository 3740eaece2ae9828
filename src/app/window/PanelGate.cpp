/*
 * Looks for a live, enabled image that catches the pointer and is large enough to block driving.
 */
#include "app/window/PanelGate.hpp"

#include "core/AdvertCard.hpp"
#include "core/Image.hpp"

#include <algorithm>

namespace kerbside {
namespace {

constexpr float kReferenceArea = 1920.f * 1080.f;

} // namespace

bool PanelGate::IsPanel(const Widget& w) {
    auto* image = dynamic_cast<const Image*>(&w);
    if (!image || !image->raycastTarget || !image->IsAlive() || image->isDestroyPending() ||
        !image->gameObject().activeInHierarchy() || !image->enabled)
        return false;
    // Areas are compared in reference pixels, whatever the window size: the threshold is 414720,
    // so 800×600 counts and 600×600 does not.
    return image->fullScreen || w.rect.width * w.rect.height >= kPanelShareOfScreen * kReferenceArea;
}

bool PanelGate::AnyUp(const std::vector<Widget*>& widgets) {
    return AdvertCard::showing() ||
           std::any_of(widgets.begin(), widgets.end(), [](const Widget* w) { return w && IsPanel(*w); });
}

} // namespace kerbside
