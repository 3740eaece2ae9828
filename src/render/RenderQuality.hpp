#pragma once

#include <string>

namespace kerbside {

// How much the renderer spends on a frame: the share of the window's pixels drawn, the shadow map
// and the shadowed area around the car, how often the map follows what moves, how far the world is
// drawn and whether its edges are smoothed.
struct RenderQuality {
    enum class Level { Low, Medium, High };

    float renderScale = 1;
    int shadowMapSize = 1024;
    float shadowRadius = 55;
    float drawDistance = 1500;
    // While things move the shadow map is drawn again at most every this many frames.
    int shadowEvery = 1;
    // Edges smoothed by a pass over the finished picture: the high preset's (on the software
    // renderer it holds the frame until the world is drawn, and costs more than medium can give).
    bool smoothEdges = true;

    static RenderQuality Preset(Level level);
    // A preset drawn with a share of its pixels (the player's render scale, 0.25..1).
    static RenderQuality Preset(Level level, float scaleShare);
    bool operator==(const RenderQuality&) const = default;
};

} // namespace kerbside
