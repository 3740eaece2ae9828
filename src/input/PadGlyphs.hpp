#pragma once

#include <string>

namespace kerbside {

// What a pad's buttons are called on the pad itself: Xbox letters, PlayStation shapes, Nintendo's
// letters and names. Controls are numbered as in PadBindings (SDL's buttons, then the triggers).
class PadGlyphs {
  public:
    enum class Style { Xbox, PlayStation, Nintendo };

    // The style of an SDL game controller type (SDL_GameControllerType); unknown pads read as Xbox.
    static Style StyleOfType(int sdlControllerType);
    static std::string Name(int control, Style style);
};

} // namespace kerbside
