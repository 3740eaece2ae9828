#pragma once

#include <cstdint>
#include <vector>

namespace kerbside {

// The picture the building facades are drawn from, made in code at start-up: one row per facade
// look, each row three cells of one window bay by one floor — an upper floor, a shop front and a
// door at street level. Alpha tells the shader what a texel is: wall (tinted with the building's
// colour), paint (its own colour) or glass (its own colour, reflecting the sky).
class FacadeAtlas {
  public:
    static constexpr int kCell = 64;
    static constexpr int kColumns = 3;
    static constexpr int kLooks = 8;
    static constexpr int kWidth = kCell * kColumns;
    static constexpr int kHeight = kCell * kLooks;
    static constexpr std::uint8_t kWall = 0, kPaint = 128, kGlass = 255;

    // RGBA, rows from the bottom of each cell up (the first row is the texture's t = 0).
    static std::vector<std::uint8_t> Pixels();
};

} // namespace kerbside
