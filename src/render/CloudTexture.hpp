#pragma once

#include <cstdint>
#include <vector>

namespace kerbside {

// The sky's cloud cover, made once at start-up: smooth value noise in two layers that tiles in both
// directions, so the sky reads one texel per pixel instead of working the noise out per pixel.
// The same picture every run (it follows no seed).
class CloudTexture {
  public:
    static constexpr int kSize = 256;
    // Lattice cells across the texture of the broad and the fine layer.
    static constexpr int kBroadCells = 16;
    static constexpr int kFineCells = 40;

    // One byte per texel, row by row: 0 clear sky, 255 the thickest cloud.
    static std::vector<std::uint8_t> Pixels();
    // The cover at a point of the texture (in texels, wrapping), 0..1, as Pixels bakes it.
    static float CoverAt(float x, float y);
};

} // namespace kerbside
