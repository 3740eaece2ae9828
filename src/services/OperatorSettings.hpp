#pragma once

#include <map>
#include <string>

namespace kerbside {

// What the operator of the game configures, read from a JSON file: the advert account's
// identifiers and the address of the privacy policy. Nothing of it lives in code; without a file
// every identifier is empty and the advert services stay off.
//   { "interstitialApplicationId": "...", "interstitialAdvertUnitId": "...",
//     "rewardedVideoGameId": "...", "privacyPolicyUrl": "https://...",
//     "shopPrices": { "coinPack1": "99 руб.", ... } }
// Every key is optional; an unknown key is an error, so that a misspelt one is not silently lost.
// The shop's prices are what the shop shows beside its items, as the operator's store sells them;
// an item without a price is shown without one.
class OperatorSettings {
  public:
    std::string interstitialApplicationId;
    std::string interstitialAdvertUnitId;
    std::string rewardedVideoGameId;
    std::string privacyPolicyUrl;
    // Display price of each shop item, by item name (kShopItems).
    std::map<std::string, std::string> shopPrices;

    // The shop items a price may be given for.
    static constexpr const char* kShopItems[] = {"coinPack1", "coinPack2", "coinPack3", "noAds",
                                                 "increaseMoshAvto"};
    // The price shown for `item`, or empty.
    std::string ShopPrice(const std::string& item) const;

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
