#pragma once

namespace kerbside {

// The game's scenes by number, as `--scene`, the menu's buttons and recordings name them.
namespace SceneNumbers {

inline constexpr int kMenu = 0;
inline constexpr int kCity = 1;
inline constexpr int kCityWithTraffic = 2;
// The snake variants follow one another from here, easiest first.
inline constexpr int kFirstSnake = 3;
inline constexpr int kSnakeCount = 5;
inline constexpr int kLastSnake = kFirstSnake + kSnakeCount - 1;

// The scenes where the taxi drives the city (with its HUD).
constexpr bool IsCity(int scene) {
    return scene == kCity || scene == kCityWithTraffic;
}

} // namespace SceneNumbers
} // namespace kerbside
