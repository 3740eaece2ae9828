#include "hud/FontFinder.hpp"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <system_error>

namespace kerbside {
namespace {

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct CharSetDeleter {
    void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

using Config = std::unique_ptr<FcConfig, ConfigDeleter>;
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The system's configuration, or an empty one that knows only the given folders and files.
Config MakeConfig(const std::vector<std::filesystem::path>& onlyPlaces) {
    if (onlyPlaces.empty())
        return Config(FcInitLoadConfigAndFonts());
    Config config(FcConfigCreate());
    for (const auto& place : onlyPlaces) {
        const auto* name = reinterpret_cast<const FcChar8*>(place.c_str());
        std::error_code error;
        if (std::filesystem::is_regular_file(place, error))
            FcConfigAppFontAddFile(config.get(), name);
        else
            FcConfigAppFontAddDir(config.get(), name);
    }
    return config;
}

std::string StringOf(FcPattern* font, const char* property) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(font, property, 0, &value) != FcResultMatch || value == nullptr)
        return {};
    return reinterpret_cast<const char*>(value);
}

bool Covers(FcPattern* font, const std::vector<char32_t>& characters) {
    FcCharSet* set = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &set) != FcResultMatch)
        return false;
    for (char32_t c : characters)
        if (!FcCharSetHasChar(set, c))
            return false;
    return true;
}

// The HUD's font loader reads TrueType outlines; bitmap and Type 1 fonts are of no use to it.
bool Loadable(FcPattern* font) {
    const std::string format = StringOf(font, FC_FONTFORMAT);
    FcBool scalable = FcFalse;
    FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
    return scalable && (format == "TrueType" || format == "CFF");
}

FoundFont Describe(FcPattern* font) {
    FoundFont found;
    found.file = StringOf(font, FC_FILE);
    FcPatternGetInteger(font, FC_INDEX, 0, &found.index);
    found.family = StringOf(font, FC_FAMILY);
    found.coversSymbols = Covers(font, FontFinder::SymbolCharacters());
    return found;
}

} // namespace

FontFinder::FontFinder(std::vector<std::filesystem::path> onlyPlaces) : m_onlyPlaces(std::move(onlyPlaces)) {}

const std::vector<char32_t>& FontFinder::Letters() {
    // A few of each alphabet stand for it: a font with these has the rest.
    static const std::vector<char32_t> letters = {U'A', U'z', U'0', U'«', U'Ж', U'я', U'ё', U'–', U'…'};
    return letters;
}

const std::vector<char32_t>& FontFinder::SymbolCharacters() {
    // The turn cue's and the hints' arrows, the steering buttons' triangles, a PlayStation pad's shapes.
    static const std::vector<char32_t> symbols = {U'←', U'→', U'↑', U'↓', U'▲', U'▼',
                                                  U'◀', U'▶', U'✕', U'○', U'□', U'△'};
    return symbols;
}

std::optional<FoundFont> FontFinder::Text() const {
    return Best(Letters(), true);
}

std::optional<FoundFont> FontFinder::Symbols() const {
    return Best(SymbolCharacters(), false);
}

// fontconfig's own order (family, then style and the rest) among the fonts that have every character
// needed; with `familyFirst` a regular face of the preferred family goes first whatever it lacks of
// the symbols.
std::optional<FoundFont> FontFinder::Best(const std::vector<char32_t>& needed, bool familyFirst) const {
    Config config = MakeConfig(m_onlyPlaces);
    if (!config)
        return std::nullopt;
    Pattern pattern(FcPatternCreate());
    if (familyFirst)
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(kPreferredFamily));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern.get(), FC_WIDTH, FC_WIDTH_NORMAL);
    std::unique_ptr<FcCharSet, CharSetDeleter> wanted(FcCharSetCreate());
    for (char32_t c : needed)
        FcCharSetAddChar(wanted.get(), c);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, FontSetDeleter> sorted(
        FcFontSort(config.get(), pattern.get(), FcFalse, nullptr, &result));
    if (!sorted)
        return std::nullopt;
    for (int i = 0; i < sorted->nfont; ++i) {
        FcPattern* font = sorted->fonts[i];
        if (Loadable(font) && Covers(font, needed))
            return Describe(font);
    }
    return std::nullopt;
}

} // namespace kerbside
