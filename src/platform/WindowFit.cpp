/*
 * Plain arithmetic on sizes: FirstSize tries the remembered size first, and only then works out a
 * 16:9 one.
 */
#include "platform/WindowFit.hpp"

#include <algorithm>

namespace kerbside {

bool WindowFit::Remembered(Size size) {
    return size.width >= kSmallestRemembered.width && size.height >= kSmallestRemembered.height;
}

WindowFit::Size WindowFit::FirstSize(Size usable, Size remembered, Size largest) {
    const bool screenKnown = usable.width > 0 && usable.height > 0;
    if (Remembered(remembered) &&
        (!screenKnown || (remembered.width <= usable.width && remembered.height <= usable.height)))
        return remembered;
    // With the screen's size unknown there is nothing to fit to.
    if (!screenKnown)
        return largest;
    // 16:9 in whole multiples of 16×9, so that both sides stay whole numbers.
    const int steps = std::min({largest.width / 16, usable.width / 16, usable.height / 9});
    // A usable 1024 by 600 gives min(80, 64, 66) = 64 steps, so 1024 by 576.
    return steps > 0 ? Size{steps * 16, steps * 9} : usable;
}

} // namespace kerbside
