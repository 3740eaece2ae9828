#pragma once

namespace kerbside {

// The keys under which the game keeps its progress in the settings store. The spellings are those
// of saved games already on players' devices, so they never change; code names them only here.
// (The settings screen's own keys, `kerbside.settings.*`, live with GameSettings and KeyBindings.)
namespace SettingsKeys {

inline constexpr const char* kCoins = "Coin";
// Metres delivered towards the next power level of the car.
inline constexpr const char* kDeliveredDistance = "proidDistance";
inline constexpr const char* kPowerLevel = "forSwitch";
inline constexpr const char* kPowerLevelShown = "Power AVTO";
inline constexpr const char* kMetresToNextPower = "Need Metres";
// 1 once the player has bought the game without adverts.
inline constexpr const char* kAdvertsRemoved = "Reclam";
inline constexpr const char* kSnakeRecord = "Cord";
// Snake runs since the last interstitial, and whether one is due at the next run.
inline constexpr const char* kRunsSinceInterstitial = "ForInter";
inline constexpr const char* kInterstitialDue = "canShowIntervalRec";
// How many times the city has been started.
inline constexpr const char* kCityStarts = "textSchet";

// 1 once the district is bought.
inline constexpr const char* kDistrictFirst = "rayonFirst";
inline constexpr const char* kDistrictSecond = "rayonSecond";
inline constexpr const char* kDistrictThird = "rayonThird";
inline constexpr const char* kDistrictWithBall = "rayonWithBall";
inline constexpr const char* kDistrictBridge = "rayonMOST";
inline constexpr const char* kDistrictSkyscrapers = "rayonSCYSCRAPERS";
inline constexpr const char* kDistrictNearSkyscrapers = "nearSkyScrapers";

} // namespace SettingsKeys
} // namespace kerbside
