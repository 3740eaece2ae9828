/*
 * Maps a level to fixed settings, given by position in the struct's field order; an unlisted level
 * gets Medium's.
 */
#include "app/window/RenderQuality.hpp"

namespace kerbside {

RenderQuality RenderQuality::Preset(Level level) {
    switch (level) {
    case Level::Low:
        return {0.75f, 512, 35, 600, 2};
    case Level::High:
        return {1, 2048, 90, 1500, 1};
    case Level::Medium:
    default:
        return {1, 1024, 55, 1000, 2};
    }
}

} // namespace kerbside
