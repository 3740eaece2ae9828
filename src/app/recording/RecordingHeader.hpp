#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/MemorySettingsStore.hpp"
#include "services/OperatorSettings.hpp"

namespace kerbside {

// Everything besides the player's input that decides how a recorded game plays: the game and format
// it was made with, the seed, the scene and view it started in, the settings the store held at the
// start and the operator settings (the advert services).
struct RecordingHeader {
    int format = 0;
    std::string gameVersion;
    std::uint32_t seed = 1;
    int scene = 0;
    int camera = -1;
    // The game closed advert cards itself as soon as they let it (a headless run without a player).
    bool closesAdverts = false;
    std::map<std::string, MemorySettingsStore::Value> store;
    OperatorSettings operatorSettings;
};

} // namespace kerbside
