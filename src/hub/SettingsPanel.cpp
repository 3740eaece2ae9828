/*
 * Connects the widgets of the settings screen with the shared GameSettings::Current(). Awake fills
 * the settings and both sets of bindings from the store, and has to run before any handler, since
 * a handler saves whatever the shared settings hold at that moment. Each handler changes the
 * shared settings and ends in Changed, which saves them and has ShowValues write them back to the
 * widgets. The bindings are touched only by Awake and by the reset.
 */
#include "hub/SettingsPanel.hpp"

#include "core/SettingsStore.hpp"
#include "core/lang/Relabel.hpp"
#include "core/lang/Texts.hpp"
#include "hub/SceneAccess.hpp"
#include "services/GameSettings.hpp"
#include "services/KeyBindings.hpp"
#include "services/PadBindings.hpp"

namespace kerbside {

void SettingsPanel::Awake() {
    GameSettings::Current() = GameSettings::Load(SettingsStore::Current());
    KeyBindings::Current() = KeyBindings::Load(SettingsStore::Current());
    PadBindings::Current() = PadBindings::Load(SettingsStore::Current());
    // Loading only fills in the language field; the texts of the scene follow it through this
    // call.
    Relabel::ChangeLanguage(GameSettings::Current().language);
}

void SettingsPanel::Open() {
    ShowValues();
    SceneAccess::Show(panel);
}

void SettingsPanel::Close() {
    SceneAccess::Hide(panel);
}

// Assigning a fresh GameSettings resets the fields together, so the language is set aside first
// and put back; as it stays the same, no relabelling is needed. Changed saves only GameSettings,
// which is why the key and pad bindings are saved here themselves.
void SettingsPanel::ResetToDefaults() {
    const Language kept = GameSettings::Current().language;
    GameSettings::Current() = GameSettings();
    GameSettings::Current().language = kept;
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

void SettingsPanel::TogglePadRumble() {
    GameSettings::Current().padRumble = !GameSettings::Current().padRumble;
    Changed();
}

// Steps to the next camera and wraps from the last one back to 0, so one button reaches them all.
void SettingsPanel::NextStartCamera() {
    GameSettings& s = GameSettings::Current();
    s.startCamera = (s.startCamera + 1) % GameSettings::kCameraCount;
    Changed();
}

void SettingsPanel::NextQuality() {
    GameSettings& s = GameSettings::Current();
    s.quality = (s.quality + 1) % GameSettings::QualityCount;
    Changed();
}

// The language is switched before Changed runs, so that ShowValues composes the button labels
// after the switch and not before it.
void SettingsPanel::NextLanguage() {
    GameSettings& s = GameSettings::Current();
    s.language = static_cast<Language>((static_cast<int>(s.language) + 1) % kLanguageCount);
    Relabel::ChangeLanguage(s.language);
    Changed();
}

// One handler serves the five volume sliders: it reads them all, so it need not know which one
// moved. This relies on the others already standing at their settings, which Open ensures by
// calling ShowValues before the panel appears. A slider the scene leaves out keeps its setting
// unchanged.
void SettingsPanel::VolumesChanged() {
    GameSettings& s = GameSettings::Current();
    if (masterVolume)
        s.masterVolume = masterVolume->value;
    if (engineVolume)
        s.engineVolume = engineVolume->value;
    if (effectsVolume)
        s.effectsVolume = effectsVolume->value;
    if (musicVolume)
        s.musicVolume = musicVolume->value;
    if (ambienceVolume)
        s.ambienceVolume = ambienceVolume->value;
    Changed();
}

void SettingsPanel::SensitivityChanged() {
    if (steeringSensitivity)
        GameSettings::Current().steeringSensitivity = steeringSensitivity->value;
    Changed();
}

void SettingsPanel::RenderScaleChanged() {
    if (renderScale)
        GameSettings::Current().renderScale = renderScale->value;
    Changed();
}

// The common end of every handler. Writing the values back also refreshes the button labels, which
// do not change by themselves when a setting is toggled.
void SettingsPanel::Changed() {
    GameSettings::Current().Save(SettingsStore::Current());
    ShowValues();
}

// The setting's name is looked up by its id and put into the "on" or "off" pattern, so each
// language can place the name where it needs it.
std::string SettingsPanel::OnOff(const char* whatId, bool on) {
    return Texts::Format(on ? "settings.on" : "settings.off", {Texts::Get(whatId)});
}

// The names stand in the order of the camera numbers, which index them directly. A number out of
// range, say -1, is labelled as the first camera; only the label falls back, the setting itself
// stays as it is.
std::string SettingsPanel::CameraLabel(int camera) {
    static const char* const names[GameSettings::kCameraCount] = {
        "settings.camera.behind", "settings.camera.around", "settings.camera.inside"};
    const bool known = camera >= 0 && camera < GameSettings::kCameraCount;
    return Texts::Format("settings.startCamera", {Texts::Get(known ? names[camera] : names[0])});
}

// The order of the names has to match the quality numbers. Out of range, the label falls back to
// medium, not to the first entry as the camera's does.
std::string SettingsPanel::QualityLabel(int quality) {
    static const char* const names[GameSettings::QualityCount] = {
        "settings.quality.low", "settings.quality.medium", "settings.quality.high", "settings.quality.auto"};
    const bool known = quality >= 0 && quality < GameSettings::QualityCount;
    return Texts::Format("settings.quality",
                         {Texts::Get(names[known ? quality : GameSettings::QualityMedium])});
}

std::string SettingsPanel::LanguageLabel(Language language) {
    return Texts::Format(
        "settings.language",
        {Texts::Get(language == Language::English ? "language.english" : "language.russian")});
}

// Copies from the settings to the widgets only, and changes no setting. Each widget is tested on
// its own, so a scene may carry just some of them.
void SettingsPanel::ShowValues() {
    const GameSettings& s = GameSettings::Current();
    if (masterVolume)
        masterVolume->value = s.masterVolume;
    if (engineVolume)
        engineVolume->value = s.engineVolume;
    if (effectsVolume)
        effectsVolume->value = s.effectsVolume;
    if (musicVolume)
        musicVolume->value = s.musicVolume;
    if (ambienceVolume)
        ambienceVolume->value = s.ambienceVolume;
    if (steeringSensitivity)
        steeringSensitivity->value = s.steeringSensitivity;
    if (renderScale)
        renderScale->value = s.renderScale;
    if (mute)
        mute->label = OnOff("settings.mute", s.mute);
    if (frameTimeOverlay)
        frameTimeOverlay->label = OnOff("settings.frameTime", s.frameTimeOverlay);
    if (fullScreen)
        fullScreen->label = OnOff("settings.fullScreen", s.fullScreen);
    if (verticalSync)
        verticalSync->label = OnOff("settings.verticalSync", s.verticalSync);
    if (startCamera)
        startCamera->label = CameraLabel(s.startCamera);
    if (snakeGhost)
        snakeGhost->label = OnOff("settings.snakeGhost", s.snakeGhost);
    if (padRumble)
        padRumble->label = OnOff("settings.padRumble", s.padRumble);
    if (quality)
        quality->label = QualityLabel(s.quality);
    if (language)
        language->label = LanguageLabel(s.language);
}

} // namespace kerbside
