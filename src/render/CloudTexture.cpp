/*
 * Bakes cloud cover into a square of bytes. Pixels asks CoverAt for each texel; CoverAt mixes two
 * layers of SmoothNoise, which blends hashed lattice values, and SmoothStep turns the mix into
 * clear sky or cloud. No state is kept, so the result depends only on the coordinates.
 */
#include "render/CloudTexture.hpp"

#include <algorithm>
#include <cmath>

namespace kerbside {
namespace {

// A fixed integer hash of a lattice point, 0..1.
float LatticeValue(int x, int y) {
    // Unsigned arithmetic, so that negative coordinates and overflow wrap in a defined way.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 65535.f;
}

// The remainder of a negative number is negative in C++, hence the second step: -1 with period 40
// gives 39.
int Wrap(int i, int period) {
    return ((i % period) + period) % period;
}

// Value noise over a lattice of `cells` cells across the texture, wrapping at its edges.
float SmoothNoise(float x, float y, int cells) {
    const float scale = static_cast<float>(cells) / static_cast<float>(CloudTexture::kSize);
    const float fx = x * scale, fy = y * scale;
    // In the fine layer x = 255 falls in cell 39, whose right neighbour 40 wraps to 0; this closes
    // the seam.
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    const float ux = tx * tx * (3 - 2 * tx), uy = ty * ty * (3 - 2 * ty);
    auto at = [cells](int i, int j) { return LatticeValue(Wrap(i, cells), Wrap(j, cells)); };
    const float bottom = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * ux;
    const float top = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * ux;
    return bottom + (top - bottom) * uy;
}

float SmoothStep(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

} // namespace

float CloudTexture::CoverAt(float x, float y) {
    // The weights add up to 1, so n stays within 0..1.
    const float n = 0.65f * SmoothNoise(x, y, kBroadCells) + 0.35f * SmoothNoise(x + 31, y + 77, kFineCells);
    // Fair weather: clear sky between the bigger clouds.
    return SmoothStep(0.5f, 0.78f, n);
}

std::vector<std::uint8_t> CloudTexture::Pixels() {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(kSize) * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            pixels[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)] = static_cast<std::uint8_t>(
                std::lround(CoverAt(static_cast<float>(x), static_cast<float>(y)) * 255.f));
    return pixels;
}

} // namespace kerbside
