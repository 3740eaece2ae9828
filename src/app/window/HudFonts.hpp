#pragma once

#include <string>
#include <vector>

struct ImFont;

namespace kerbside {

// DejaVu Sans with Latin and Cyrillic glyphs, baked at a few sizes into the ImGui atlas; texts are
// drawn from the nearest baked size at or above the size wanted, so they stay sharp when scaled.
class HudFonts {
  public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Adds the fonts to the current ImGui context's atlas (before the atlas is built). Falls back to
    // ImGui's own font (no Cyrillic) with a log line when the file is missing.
    bool Load(const std::string& path = kDefaultPath);
    ImFont* Pick(float pixels) const;
    bool hasCyrillic() const { return m_cyrillic; }

  private:
    std::vector<ImFont*> m_fonts; // by increasing size
    std::vector<float> m_sizes;
    bool m_cyrillic = false;
};

} // namespace kerbside
