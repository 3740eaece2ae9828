#pragma once

#include "core/Button.hpp"
#include "core/Component.hpp"
#include "core/Image.hpp"
#include "core/Ref.hpp"
#include "core/Slider.hpp"
#include "core/lang/Language.hpp"

#include <string>

namespace kerbside {

class GameSettings;

// The settings screen of the main menu and the pause menu: sound, picture, controls and language.
// Every change goes into the game's settings at once (the window applies them the same frame, a new
// language relabels the whole scene) and is saved to the settings store; the reset button puts
// everything back to the defaults but the language, which the player may not be able to read.
class SettingsPanel : public Component {
  public:
    Ref<Image> panel;
    Ref<Slider> masterVolume, engineVolume, effectsVolume, musicVolume, ambienceVolume, steeringSensitivity,
        renderScale;
    Ref<Button> mute, frameTimeOverlay, fullScreen, verticalSync, startCamera, snakeGhost, quality, language,
        padRumble;

    // Reads the saved settings and keys into the game when the scene starts.
    void Awake() override;
    void Open();
    void Close();
    void ResetToDefaults();
    void ToggleMute();
    void ToggleFrameTimeOverlay();
    void ToggleFullScreen();
    void ToggleVerticalSync();
    void NextStartCamera();
    void NextQuality();
    void NextLanguage();
    void ToggleSnakeGhost();
    void TogglePadRumble();
    // The sliders moved by the player.
    void VolumesChanged();
    void SensitivityChanged();
    void RenderScaleChanged();

    static std::string OnOff(const char* whatId, bool on);
    static std::string CameraLabel(int camera);
    static std::string QualityLabel(int quality);
    static std::string LanguageLabel(Language language);

  private:
    void Changed();
    void ShowValues();
};

} // namespace kerbside
