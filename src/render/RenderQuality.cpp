/*
 * Maps a quality level to fixed settings; the overload with a share lowers only the render scale.
 */
#include "render/RenderQuality.hpp"

#include <algorithm>

namespace kerbside {

RenderQuality RenderQuality::Preset(Level level) {
    switch (level) {
    case Level::Low:
        return {0.75f, 512, 35, 600, 2, false};
    case Level::High:
        return {1, 2048, 90, 1500, 1, true};
    case Level::Medium:
    default:
        return {1, 1024, 55, 1000, 2, false};
    }
}

RenderQuality RenderQuality::Preset(Level level, float scaleShare) {
    RenderQuality q = Preset(level);
    // The share multiplies the preset's own scale: Low at 0.5 gives 0.375.
    q.renderScale *= std::clamp(scaleShare, 0.25f, 1.f);
    return q;
}

} // namespace kerbside
