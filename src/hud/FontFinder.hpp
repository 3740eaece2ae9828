#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kerbside {

// A font file the HUD can draw from, as fontconfig names it.
struct FoundFont {
    std::filesystem::path file;
    int index = 0; // the face inside the file
    std::string family;
    bool coversSymbols = false; // the arrows and the pad's button shapes too
};

// Finds the HUD's font through fontconfig: by family (DejaVu Sans preferred) and by the characters
// the HUD must draw. Every Latin and Cyrillic letter is a must; the arrows and the pad's shapes are
// looked for in a second font when the first has none of them.
class FontFinder {
  public:
    static constexpr const char* kPreferredFamily = "DejaVu Sans";

    // The system's fonts, or (for tests) only these font files and the fonts in these folders.
    explicit FontFinder(std::vector<std::filesystem::path> onlyPlaces = {});

    // The preferred family when it has every letter, else the best other font that has them.
    std::optional<FoundFont> Text() const;
    // A font with the arrows and the pad's shapes, for a text font without them.
    std::optional<FoundFont> Symbols() const;

    // What the HUD draws, by kind: the letters are a must, the symbols a wish.
    static const std::vector<char32_t>& Letters();
    static const std::vector<char32_t>& SymbolCharacters();

  private:
    std::optional<FoundFont> Best(const std::vector<char32_t>& needed, bool familyFirst) const;

    std::vector<std::filesystem::path> m_onlyPlaces;
};

} // namespace kerbside
