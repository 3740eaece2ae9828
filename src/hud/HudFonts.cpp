#include "hud/HudFonts.hpp"

#include "core/Log.hpp"

#include <imgui.h>

namespace kerbside {
namespace {

constexpr float kBakedSizes[] = {18, 30, 48, 76};

// Latin and Latin-1, Russian and Ukrainian Cyrillic, dashes, quotes and the ellipsis, the rouble
// sign, the arrows and the triangles of the steering buttons, the minus and the shapes that name a
// pad's buttons; zero-terminated pairs as ImGui wants them, alive as long as the atlas. Kept small: every
// glyph is baked at every size.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0400, 0x045F, 0x0490, 0x0491, 0x2013, 0x2026,
                                0x20BD, 0x20BD, 0x2190, 0x2193, 0x2212, 0x2212, 0x25A1, 0x25A1,
                                0x25B2, 0x25C0, 0x25CB, 0x25CB, 0x2715, 0x2715, 0};
// The arrows and shapes alone, taken from a second font when the text font has none.
const ImWchar kSymbolRanges[] = {0x2190, 0x2193, 0x25A1, 0x25A1, 0x25B2, 0x25C0,
                                 0x25CB, 0x25CB, 0x2715, 0x2715, 0};

ImFontConfig BakeConfig(float size, int faceIndex) {
    ImFontConfig config;
    // Small sizes gain from horizontal oversampling; big glyphs are sharp without it.
    config.OversampleH = size < 40 ? 2 : 1;
    config.OversampleV = 1;
    config.PixelSnapH = true;
    config.FontNo = faceIndex;
    return config;
}

} // namespace

bool HudFonts::Load(const FontFinder& finder) {
    ImGuiIO& io = ImGui::GetIO();
    m_fonts.clear();
    m_sizes.clear();
    std::optional<FoundFont> text = finder.Text();
    if (!text) {
        Log::Warning(
            "no font with Cyrillic letters is installed (install fonts-dejavu-core); texts fall back to "
            "the built-in font without Cyrillic");
        m_text = {};
        m_fonts.push_back(io.Fonts->AddFontDefault());
        m_sizes.push_back(13);
        m_cyrillic = false;
        return false;
    }
    m_text = *text;
    if (m_text.family != FontFinder::kPreferredFamily)
        Log::Warning(std::string("the HUD font ") + FontFinder::kPreferredFamily +
                     " is not installed (fonts-dejavu-core); texts use " + m_text.family + " (" +
                     m_text.file.string() + ")");
    std::optional<FoundFont> symbols = m_text.coversSymbols ? std::nullopt : finder.Symbols();
    for (float size : kBakedSizes) {
        ImFontConfig config = BakeConfig(size, m_text.index);
        m_fonts.push_back(io.Fonts->AddFontFromFileTTF(m_text.file.c_str(), size, &config, kGlyphRanges));
        m_sizes.push_back(size);
        if (symbols) {
            ImFontConfig merged = BakeConfig(size, symbols->index);
            merged.MergeMode = true;
            io.Fonts->AddFontFromFileTTF(symbols->file.c_str(), size, &merged, kSymbolRanges);
        }
    }
    m_cyrillic = true;
    return true;
}

ImFont* HudFonts::Pick(float pixels) const {
    if (m_fonts.empty())
        return ImGui::GetFont();
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (m_sizes[i] >= pixels * 0.95f)
            return m_fonts[i];
    return m_fonts.back();
}

} // namespace kerbside
