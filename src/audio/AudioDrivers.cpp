#include "audio/AudioDrivers.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kerbside {

std::string AudioDrivers::Allowed(const std::filesystem::path& soundCardList, bool playerChose) {
    if (playerChose || HasSoundCard(soundCardList))
        return {};
    return "pipewire,pulseaudio";
}

bool AudioDrivers::PlayerChose() {
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    return chosen != nullptr && *chosen != '\0';
}

// The kernel lists its cards there, or says "--- no soundcards ---"; without the file there is no
// sound support at all.
bool AudioDrivers::HasSoundCard(const std::filesystem::path& soundCardList) {
    std::ifstream list(soundCardList);
    if (!list)
        return false;
    std::stringstream text;
    text << list.rdbuf();
    const std::string cards = text.str();
    return cards.find_first_not_of(" \t\n") != std::string::npos &&
           cards.find("no soundcards") == std::string::npos;
}

} // namespace kerbside
