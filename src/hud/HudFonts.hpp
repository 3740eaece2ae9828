#pragma once

#include <string>
#include <vector>

#include "hud/FontFinder.hpp"

struct ImFont;

namespace kerbside {

// The HUD's font with Latin and Cyrillic glyphs (DejaVu Sans where it is installed, else another
// font fontconfig finds with every letter), baked at a few sizes into the ImGui atlas; texts are
// drawn from the nearest baked size at or above the size wanted, so they stay sharp when scaled.
class HudFonts {
  public:
    // Adds the fonts to the current ImGui context's atlas (before the atlas is built). Another
    // family than DejaVu Sans gets one warning; with no font that has Cyrillic, ImGui's own font
    // (no Cyrillic) is used, with a warning too.
    bool Load(const FontFinder& finder = FontFinder());
    ImFont* Pick(float pixels) const;
    bool hasCyrillic() const { return m_cyrillic; }
    // The file the texts come from (empty with ImGui's own font).
    const FoundFont& textFont() const { return m_text; }

  private:
    FoundFont m_text;
    std::vector<ImFont*> m_fonts; // by increasing size
    std::vector<float> m_sizes;
    bool m_cyrillic = false;
};

} // namespace kerbside
