/*
 * Turns JSON text into the operator's settings and holds them in one object for the whole process.
 * Load reads the file under a size limit and hands the text to Parse, which stops at the first
 * problem with a message naming the source. The shared object is replaced once everything has been
 * accepted. SetCurrent and Reset replace it directly, without these checks.
 */
#include "services/OperatorSettings.hpp"

#include "core/SmallFileReader.hpp"
#include "services/Browser.hpp"

#include <nlohmann/json.hpp>

#include <utility>

namespace kerbside {
namespace {

// A few identifiers and an address: anything bigger is not a settings file.
constexpr std::size_t kLargestFile = SmallFileReader::kOneMebibyte;

// Built on first use, so it is ready even for a call made during static initialisation. Later
// settings are assigned into the same object: a reference from Current stays valid, but what it
// shows changes.
OperatorSettings& Settings() {
    static OperatorSettings settings;
    return settings;
}

// Points into `settings`, or is null for a name that Parse must report as unknown. A new string
// setting is refused until it has a branch here; shopPrices, being an object, is handled before
// this is called.
std::string* FieldFor(OperatorSettings& settings, const std::string& key) {
    if (key == "interstitialApplicationId")
        return &settings.interstitialApplicationId;
    if (key == "interstitialAdvertUnitId")
        return &settings.interstitialAdvertUnitId;
    if (key == "rewardedVideoGameId")
        return &settings.rewardedVideoGameId;
    if (key == "privacyPolicyUrl")
        return &settings.privacyPolicyUrl;
    return nullptr;
}

bool IsShopItem(const std::string& name) {
    for (const char* item : OperatorSettings::kShopItems)
        if (name == item)
            return true;
    return false;
}

bool ParseShopPrices(const nlohmann::json& value, const std::string& source, OperatorSettings& out,
                     std::string& error) {
    if (!value.is_object()) {
        error = "operator settings " + source + ": \"shopPrices\" must be an object of item prices";
        return false;
    }
    for (auto& [item, price] : value.items()) {
        // One unknown item fails the whole text: a price for "coinPack4" is an error, not an entry
        // that ShopPrice would never be asked for.
        if (!IsShopItem(item)) {
            error = "operator settings " + source + ": unknown shop item \"" + item + "\"";
            return false;
        }
        if (!price.is_string()) {
            error = "operator settings " + source + ": the price of \"" + item + "\" must be a string";
            return false;
        }
        out.shopPrices[item] = price.get<std::string>();
    }
    return true;
}

} // namespace

std::string OperatorSettings::ShopPrice(const std::string& item) const {
    // find leaves the map as it is, where operator[] would insert an empty price and could not be
    // used in a const method.
    auto found = shopPrices.find(item);
    return found == shopPrices.end() ? std::string() : found->second;
}

bool OperatorSettings::Parse(const std::string& text, const std::string& source, OperatorSettings& out,
                             std::string& error) {
    // No callback and no exceptions: malformed text comes back as a discarded value, which is
    // tested next.
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = "operator settings " + source + ": not valid JSON";
        return false;
    }
    if (!document.is_object()) {
        error = "operator settings " + source + ": expected an object of settings";
        return false;
    }
    // Filled in apart from `out`, so a text with one good setting and one unknown key leaves the
    // caller's object untouched.
    OperatorSettings parsed;
    for (auto& [key, value] : document.items()) {
        if (key == "shopPrices") {
            if (!ParseShopPrices(value, source, parsed, error))
                return false;
            continue;
        }
        // The pointer leads into `parsed`: writing through it stores the value, and comparing it
        // with a field's address below tells which setting this is. The address is checked when
        // its key is present, so leaving the key out is no error.
        std::string* field = FieldFor(parsed, key);
        if (!field) {
            error = "operator settings " + source + ": unknown setting \"" + key + "\"";
            return false;
        }
        if (!value.is_string()) {
            error = "operator settings " + source + ": \"" + key + "\" must be a string";
            return false;
        }
        *field = value.get<std::string>();
        // Refused here as well as at the click, so that a bad address is found when the game
        // starts, not when a player first taps the link.
        if (field == &parsed.privacyPolicyUrl && !Browser::IsAllowed(*field)) {
            error = "operator settings " + source + ": \"" + key +
                    "\" must be an https:// address without spaces, control characters, $( or backticks";
            return false;
        }
    }
    out = std::move(parsed);
    return true;
}

bool OperatorSettings::Load(const std::string& path, std::string& error) {
    std::string text, why;
    if (!SmallFileReader::Read(path, kLargestFile, text, why)) {
        error = "cannot read the operator settings file '" + path + "' (" + why + ")";
        return false;
    }
    OperatorSettings parsed;
    if (!Parse(text, "'" + path + "'", parsed, error))
        return false;
    Settings() = std::move(parsed);
    return true;
}

const OperatorSettings& OperatorSettings::Current() {
    return Settings();
}

void OperatorSettings::SetCurrent(OperatorSettings settings) {
    Settings() = std::move(settings);
}

void OperatorSettings::Reset() {
    // A newly built object also drops the shop prices, so nothing of an earlier file remains.
    Settings() = OperatorSettings{};
}

} // namespace kerbside
