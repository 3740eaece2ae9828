#include "render/CloudTexture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kerbside {
namespace {

constexpr int kSize = CloudTexture::kSize;

int At(const std::vector<std::uint8_t>& pixels, int x, int y) {
    return pixels[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)];
}

// The texture repeats over the sky: across each of its edges the cover runs on as smoothly as it
// does between any two neighbouring texels inside.
TEST(CloudTexture, TilesWithoutASeam) {
    const std::vector<std::uint8_t> pixels = CloudTexture::Pixels();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize) * kSize);
    int steepestInside = 0, steepestAcross = 0;
    for (int i = 0; i < kSize; ++i) {
        for (int j = 0; j + 1 < kSize; ++j)
            steepestInside = std::max({steepestInside, std::abs(At(pixels, j + 1, i) - At(pixels, j, i)),
                                       std::abs(At(pixels, i, j + 1) - At(pixels, i, j))});
        steepestAcross = std::max({steepestAcross, std::abs(At(pixels, 0, i) - At(pixels, kSize - 1, i)),
                                   std::abs(At(pixels, i, 0) - At(pixels, i, kSize - 1))});
    }
    EXPECT_LE(steepestAcross, steepestInside);
    for (float x : {0.f, 17.5f, 100.25f})
        EXPECT_NEAR(CloudTexture::CoverAt(x, 40), CloudTexture::CoverAt(x + kSize, 40 - kSize), 1e-4f);
}

// Fair weather: clear sky and whole clouds both, the same picture every time it is made.
TEST(CloudTexture, ClearSkyBetweenCloudsTheSameEveryTime) {
    const std::vector<std::uint8_t> pixels = CloudTexture::Pixels();
    EXPECT_EQ(pixels, CloudTexture::Pixels());
    const auto clear = std::count(pixels.begin(), pixels.end(), std::uint8_t{0});
    const auto thick = std::count_if(pixels.begin(), pixels.end(), [](std::uint8_t v) { return v > 200; });
    const double share = 1.0 / static_cast<double>(pixels.size());
    EXPECT_GT(static_cast<double>(clear) * share, 0.3);
    EXPECT_LT(static_cast<double>(clear) * share, 0.95);
    EXPECT_GT(static_cast<double>(thick) * share, 0.01);
}

} // namespace
} // namespace kerbside
