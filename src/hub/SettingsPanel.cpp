#include "hub/SettingsPanel.hpp"

#include "core/SettingsStore.hpp"
#include "hub/SceneAccess.hpp"
#include "platform/GameSettings.hpp"
#include "platform/KeyBindings.hpp"
#include "platform/PadBindings.hpp"

namespace kerbside {

void SettingsPanel::Awake() {
    GameSettings::Current() = GameSettings::Load(SettingsStore::Current());
    KeyBindings::Current() = KeyBindings::Load(SettingsStore::Current());
    PadBindings::Current() = PadBindings::Load(SettingsStore::Current());
}

void SettingsPanel::Open() {
    ShowValues();
    SceneAccess::Show(panel);
}

void SettingsPanel::Close() {
    SceneAccess::Hide(panel);
}

void SettingsPanel::ResetToDefaults() {
    GameSettings::Current() = GameSettings();
    KeyBindings::Current() = KeyBindings();
    KeyBindings::Current().Save(SettingsStore::Current());
    PadBindings::Current() = PadBindings();
    PadBindings::Current().Save(SettingsStore::Current());
    Changed();
}

void SettingsPanel::ToggleMute() {
    GameSettings::Current().mute = !GameSettings::Current().mute;
    Changed();
}

void SettingsPanel::ToggleFrameTimeOverlay() {
    GameSettings::Current().frameTimeOverlay = !GameSettings::Current().frameTimeOverlay;
    Changed();
}

void SettingsPanel::ToggleFullScreen() {
    GameSettings::Current().fullScreen = !GameSettings::Current().fullScreen;
    Changed();
}

void SettingsPanel::ToggleVerticalSync() {
    GameSettings::Current().verticalSync = !GameSettings::Current().verticalSync;
    Changed();
}

void SettingsPanel::ToggleSnakeGhost() {
    GameSettings::Current().snakeGhost = !GameSettings::Current().snakeGhost;
    Changed();
}

void SettingsPanel::NextStartCamera() {
    GameSettings& s = GameSettings::Current();
    s.startCamera = (s.startCamera + 1) % GameSettings::kCameraCount;
    Changed();
}

void SettingsPanel::VolumesChanged() {
    GameSettings& s = GameSettings::Current();
    if (masterVolume)
        s.masterVolume = masterVolume->value;
    if (engineVolume)
        s.engineVolume = engineVolume->value;
    if (effectsVolume)
        s.effectsVolume = effectsVolume->value;
    Changed();
}

void SettingsPanel::SensitivityChanged() {
    if (steeringSensitivity)
        GameSettings::Current().steeringSensitivity = steeringSensitivity->value;
    Changed();
}

void SettingsPanel::Changed() {
    GameSettings::Current().Save(SettingsStore::Current());
    ShowValues();
}

std::string SettingsPanel::OnOff(const char* what, bool on) {
    return std::string(what) + (on ? ": да" : ": нет");
}

std::string SettingsPanel::CameraLabel(int camera) {
    static const char* const names[GameSettings::kCameraCount] = {"сзади", "облёт", "из салона"};
    const bool known = camera >= 0 && camera < GameSettings::kCameraCount;
    return std::string("Камера в начале: ") + (known ? names[camera] : names[0]);
}

void SettingsPanel::ShowValues() {
    const GameSettings& s = GameSettings::Current();
    if (masterVolume)
        masterVolume->value = s.masterVolume;
    if (engineVolume)
        engineVolume->value = s.engineVolume;
    if (effectsVolume)
        effectsVolume->value = s.effectsVolume;
    if (steeringSensitivity)
        steeringSensitivity->value = s.steeringSensitivity;
    if (mute)
        mute->label = OnOff("Без звука", s.mute);
    if (frameTimeOverlay)
        frameTimeOverlay->label = OnOff("Время кадра", s.frameTimeOverlay);
    if (fullScreen)
        fullScreen->label = OnOff("Полный экран", s.fullScreen);
    if (verticalSync)
        verticalSync->label = OnOff("Вертикальная синхронизация", s.verticalSync);
    if (startCamera)
        startCamera->label = CameraLabel(s.startCamera);
    if (snakeGhost)
        snakeGhost->label = OnOff("Призрак лучшего заезда", s.snakeGhost);
}

} // namespace kerbside
