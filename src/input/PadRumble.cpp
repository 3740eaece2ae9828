/*
 * Turns a strength and a duration into motor levels and sends them to each pad that is already
 * open.
 */
#include "input/PadRumble.hpp"

#include "services/GameSettings.hpp"

#include <SDL.h>

#include <algorithm>

namespace kerbside {

std::uint16_t PadRumble::MotorLevel(float strength) {
    // Written as a negation so that NaN also gives 0.
    if (!(strength > 0))
        return 0;
    // Strength 0.5 gives 0.2 + 0.4 = 0.6, or 39321 of 65535.
    const float level = 0.2f + 0.8f * std::min(strength, 1.f);
    return static_cast<std::uint16_t>(level * 65535.f);
}

int PadRumble::Rumble(float strength, float seconds) {
    if (!GameSettings::Current().padRumble || !(strength > 0) || !(seconds > 0) ||
        !SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        return 0;
    const std::uint16_t heavy = MotorLevel(strength);
    // The light motor buzzes a little less, so a knock feels dull and a crash hard.
    const std::uint16_t light = MotorLevel(strength * 0.7f);
    // The cap makes two seconds the longest shake and keeps the conversion in range.
    const auto milliseconds = static_cast<std::uint32_t>(std::min(seconds, 2.f) * 1000.f);
    int shaken = 0;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // Null for a pad that nobody has opened, which is then skipped.
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (pad && SDL_GameControllerRumble(pad, heavy, light, milliseconds) == 0)
            ++shaken;
    }
    return shaken;
}

} // namespace kerbside
