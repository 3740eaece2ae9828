#pragma once

#include <string>

namespace kerbside {

// What the operator of the game configures, read from a JSON file: the advert account's
// identifiers and the address of the privacy policy. Nothing of it lives in code; without a file
// every identifier is empty and the advert services stay off.
//   { "interstitialApplicationId": "...", "interstitialAdvertUnitId": "...",
//     "rewardedVideoGameId": "...", "privacyPolicyUrl": "https://..." }
// Every key is optional; an unknown key is an error, so that a misspelt one is not silently lost.
class OperatorSettings {
  public:
    std::string interstitialApplicationId;
    std::string interstitialAdvertUnitId;
    std::string rewardedVideoGameId;
    std::string privacyPolicyUrl;

    // Reads the file and makes it the current settings. On failure the current settings stay as
    // they were and `error` says which file and what is wrong with it.
    static bool Load(const std::string& path, std::string& error);
    // Parses settings from JSON text; `source` names it in errors.
    static bool Parse(const std::string& text, const std::string& source, OperatorSettings& out,
                      std::string& error);
    static const OperatorSettings& Current();
    static void SetCurrent(OperatorSettings settings);
    // Back to the defaults: every identifier empty.
    static void Reset();
};

} // namespace kerbside
