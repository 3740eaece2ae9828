/*
 * Moves the player's settings between memory and the settings store, checking each value on the
 * way in. Load reads every setting through ReadFloat, ReadInt or ReadFlag, which fall back to the
 * default and report a value outside its range. Save writes the same keys without checks, so a bad
 * value is caught at the next Load. The key names are spelled out in both, and a new setting has
 * to be added to each.
 */
#include "services/GameSettings.hpp"

#include "core/SettingsStore.hpp"

#include <cmath>
#include <cstdio>
#include <string>

namespace kerbside {
namespace {

std::string RangeText(double low, double high) {
    char text[64];
    std::snprintf(text, sizeof text, "out of its range %g to %g", low, high);
    return text;
}

float ReadFloat(SettingsStore& store, const char* name, float fallback, float low, float high) {
    // The fallback also stands in for a missing key, so it must itself lie in the range, or a
    // fresh store would be reported as faulty.
    const float v = store.GetFloat(GameSettings::Key(name), fallback);
    // NaN fails these tests as well, so it can't reach the sound or the steering.
    if (std::isfinite(v) && v >= low && v <= high)
        return v;
    store.ReportOutOfRange(GameSettings::Key(name), RangeText(low, high));
    return fallback;
}

int ReadInt(SettingsStore& store, const char* name, int fallback, int low, int high) {
    const int v = store.GetInt(GameSettings::Key(name), fallback);
    if (v >= low && v <= high)
        return v;
    store.ReportOutOfRange(GameSettings::Key(name), RangeText(low, high));
    return fallback;
}

bool ReadFlag(SettingsStore& store, const char* name, bool fallback) {
    // Flags are stored as 0 or 1; a 2 is reported and gives the default instead of counting as
    // true.
    return ReadInt(store, name, fallback ? 1 : 0, 0, 1) == 1;
}

} // namespace

GameSettings GameSettings::Load(SettingsStore& store) {
    // An untouched object supplies the defaults, so they are written down only once, in the class.
    const GameSettings d;
    GameSettings s;
    s.masterVolume = ReadFloat(store, "masterVolume", d.masterVolume, 0, 1);
    s.engineVolume = ReadFloat(store, "engineVolume", d.engineVolume, 0, 1);
    s.effectsVolume = ReadFloat(store, "effectsVolume", d.effectsVolume, 0, 1);
    s.musicVolume = ReadFloat(store, "musicVolume", d.musicVolume, 0, 1);
    s.ambienceVolume = ReadFloat(store, "ambienceVolume", d.ambienceVolume, 0, 1);
    s.padRumble = ReadFlag(store, "padRumble", d.padRumble);
    s.mute = ReadFlag(store, "mute", d.mute);
    s.frameTimeOverlay = ReadFlag(store, "frameTimeOverlay", d.frameTimeOverlay);
    s.fullScreen = ReadFlag(store, "fullScreen", d.fullScreen);
    s.verticalSync = ReadFlag(store, "verticalSync", d.verticalSync);
    s.steeringSensitivity =
        ReadFloat(store, "steeringSensitivity", d.steeringSensitivity, kMinSensitivity, kMaxSensitivity);
    s.startCamera = ReadInt(store, "startCamera", d.startCamera, 0, kCameraCount - 1);
    // The number is checked before the cast, so a stray one never becomes a Language without a
    // name.
    s.language = static_cast<Language>(
        ReadInt(store, "language", static_cast<int>(d.language), 0, kLanguageCount - 1));
    // QualityCount closes the enumeration, so a preset added before it widens the range by itself.
    s.quality = ReadInt(store, "quality", d.quality, 0, QualityCount - 1);
    s.renderScale = ReadFloat(store, "renderScale", d.renderScale, kMinRenderScale, kMaxRenderScale);
    s.snakeGhost = ReadFlag(store, "snakeGhost", d.snakeGhost);
    // 0 is allowed because it means the window has not been resized.
    s.windowWidth = ReadInt(store, "windowWidth", d.windowWidth, 0, kLargestWindowSide);
    s.windowHeight = ReadInt(store, "windowHeight", d.windowHeight, 0, kLargestWindowSide);
    return s;
}

void GameSettings::Save(SettingsStore& store) const {
    store.SetFloat(Key("masterVolume"), masterVolume);
    store.SetFloat(Key("engineVolume"), engineVolume);
    store.SetFloat(Key("effectsVolume"), effectsVolume);
    store.SetFloat(Key("musicVolume"), musicVolume);
    store.SetFloat(Key("ambienceVolume"), ambienceVolume);
    store.SetInt(Key("padRumble"), padRumble ? 1 : 0);
    store.SetInt(Key("mute"), mute ? 1 : 0);
    store.SetInt(Key("frameTimeOverlay"), frameTimeOverlay ? 1 : 0);
    store.SetInt(Key("fullScreen"), fullScreen ? 1 : 0);
    store.SetInt(Key("verticalSync"), verticalSync ? 1 : 0);
    store.SetFloat(Key("steeringSensitivity"), steeringSensitivity);
    store.SetInt(Key("startCamera"), startCamera);
    store.SetInt(Key("snakeGhost"), snakeGhost ? 1 : 0);
    // Saving the settings always writes the language too, so after the first Save HasLanguage no
    // longer reports a first start.
    SaveLanguage(store, language);
    store.SetInt(Key("quality"), quality);
    store.SetFloat(Key("renderScale"), renderScale);
    store.SetInt(Key("windowWidth"), windowWidth);
    store.SetInt(Key("windowHeight"), windowHeight);
}

bool GameSettings::HasLanguage(SettingsStore& store) {
    // The key itself is looked for, because Load returns the default language whether or not one
    // was ever chosen.
    return store.HasKey(Key("language"));
}

void GameSettings::SaveLanguage(SettingsStore& store, Language language) {
    store.SetInt(Key("language"), static_cast<int>(language));
}

GameSettings& GameSettings::Current() {
    // Made with the defaults on first use; stored values appear here only once the result of Load
    // is assigned to it.
    static GameSettings current;
    return current;
}

} // namespace kerbside
