#pragma once

#include <filesystem>
#include <string>

namespace kerbside {

// Which of SDL's audio drivers the game lets try. On a machine without a sound card ALSA's library
// prints a screen of its own errors before it gives up; there only the sound servers are tried
// (they fail without a word), and the game's own one line says there is no sound.
class AudioDrivers {
  public:
    // The list for SDL's audio driver hint: empty for SDL's own order (a card is there, or the
    // player chose with SDL_AUDIODRIVER), else the sound servers alone.
    static std::string Allowed(const std::filesystem::path& soundCardList = "/proc/asound/cards",
                               bool playerChose = PlayerChose());
    static bool PlayerChose();
    static bool HasSoundCard(const std::filesystem::path& soundCardList);
};

} // namespace kerbside
