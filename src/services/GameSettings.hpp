#pragma once

#include "core/lang/Language.hpp"

#include <string>

namespace kerbside {

class SettingsStore;

// The player's own settings (sound, picture, controls), kept in the settings store under keys of
// the game's own. A value that is missing, out of its range or not a number reads as its default,
// so a damaged or hand-edited store never leaves the game silent, blind or unsteerable. The window
// reads `Current()` every frame, so a change takes hold at once.
class GameSettings {
  public:
    static constexpr const char* kKeyPrefix = "kerbside.settings.";
    static constexpr int kCameraCount = 3;
    static constexpr float kMinSensitivity = 0.5f, kMaxSensitivity = 2.f;
    // The renderer's presets, and the automatic one that gives way to hold the frame rate.
    enum Quality { QualityLow, QualityMedium, QualityHigh, QualityAuto, QualityCount };
    // Below half the pixels the city turns to mush.
    static constexpr float kMinRenderScale = 0.5f, kMaxRenderScale = 1.f;

    float masterVolume = 1;
    float engineVolume = 1;
    float effectsVolume = 1;
    // The menu's and the snake run's tunes, and the city's distant hum and birds: quieter than the car.
    float musicVolume = 0.6f;
    float ambienceVolume = 0.5f;
    // A pad shakes in the hand on a crash and on a delivery.
    bool padRumble = true;
    bool mute = false;
    bool frameTimeOverlay = true;
    bool fullScreen = false;
    bool verticalSync = true;
    // Steering input is multiplied by this.
    float steeringSensitivity = 1;
    // The view the car starts with: 0 behind, 1 around, 2 inside.
    int startCamera = 0;
    Language language = Language::Russian;
    int quality = QualityMedium;
    // The share of the window's pixels the world is drawn with (the HUD is always sharp).
    float renderScale = 1;
    // The snake mode's see-through car that drives the best run of the variant.
    bool snakeGhost = true;
    // The window's size as the player left it; 0 until they resize it (the window then fits the screen).
    static constexpr int kLargestWindowSide = 16384;
    int windowWidth = 0;
    int windowHeight = 0;

    static GameSettings Load(SettingsStore& store);
    void Save(SettingsStore& store) const;
    // What the settings screen changes and the window applies.
    static GameSettings& Current();
    static std::string Key(const char* name) { return std::string(kKeyPrefix) + name; }
    // On the very first start the language has not been chosen yet: the system's is taken.
    static bool HasLanguage(SettingsStore& store);
    static void SaveLanguage(SettingsStore& store, Language language);
};

} // namespace kerbside
