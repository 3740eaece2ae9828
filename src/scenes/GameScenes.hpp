#pragma once

#include <string>

namespace kerbside {

// The game's scenes by index: 0 the main menu, 1 the city, 2 the city with traffic, 3..7 the
// snake variants.
class GameScenes {
  public:
    static void RegisterAll();
    // "scenes: 0 menu, 1 city, ..." for error messages.
    static std::string Describe();
    // The operator settings shipped with the game, used when no --config is given.
    static std::string DefaultOperatorSettingsPath();
    // Reads every data file the scenes use (the city, the ground surfaces), so that a damaged one
    // is found before the game starts; throws an AssetError naming the file and the entry.
    static void CheckAssets();
};

} // namespace kerbside
