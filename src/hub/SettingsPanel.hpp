#pragma once

#include "core/Button.hpp"
#include "core/Component.hpp"
#include "core/Image.hpp"
#include "core/Ref.hpp"
#include "core/Slider.hpp"

#include <string>

namespace kerbside {

class GameSettings;

// The settings screen of the main menu and the pause menu: sound, picture and controls. Every
// change goes into the game's settings at once (the window applies them the same frame) and is
// saved to the settings store; "Сбросить" puts everything back to the defaults.
class SettingsPanel : public Component {
  public:
    Ref<Image> panel;
    Ref<Slider> masterVolume, engineVolume, effectsVolume, steeringSensitivity;
    Ref<Button> mute, frameTimeOverlay, fullScreen, verticalSync, startCamera, snakeGhost;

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
    void ToggleSnakeGhost();
    // The sliders moved by the player.
    void VolumesChanged();
    void SensitivityChanged();

    static std::string OnOff(const char* what, bool on);
    static std::string CameraLabel(int camera);

  private:
    void Changed();
    void ShowValues();
};

} // namespace kerbside
