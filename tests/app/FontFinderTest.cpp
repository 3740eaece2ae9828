/*
 * Checks which font files are picked for the HUD on machines with different fonts installed, and
 * what the log tells the player about it. The plain tests hand FontFinder a list of places to
 * search and look at the family and file it returns. The HudFontsTest fixture goes a step further:
 * it loads a finder's result into a real ImGui context and collects the log lines. The tests
 * expect the DejaVu and Liberation fonts to be installed on the machine.
 */
#include "hud/FontFinder.hpp"

#include "core/Log.hpp"
#include "hud/HudFonts.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

namespace kerbside {
namespace {

const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu";
const std::filesystem::path kLiberation = "/usr/share/fonts/truetype/liberation";

TEST(FontFinderTest, PrefersDejaVuSansWithEveryLetterAndSymbol) {
    const auto found = FontFinder().Text();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->family, "DejaVu Sans");
    EXPECT_EQ(found->file.filename(), "DejaVuSans.ttf") << "the regular face, not a bold or condensed one";
    EXPECT_TRUE(found->coversSymbols);
}

TEST(FontFinderTest, WithoutDejaVuTakesAnotherFontThatHasCyrillic) {
    const auto found = FontFinder({kLiberation}).Text();
    ASSERT_TRUE(found);
    // rfind with a start of 0 can match only at the beginning, so this is a prefix test;
    // "Liberation Sans" and "Liberation Serif" would both pass.
    EXPECT_EQ(found->family.rfind("Liberation", 0), 0u) << found->family;
    EXPECT_EQ(found->file.parent_path(), kLiberation);
}

TEST(FontFinderTest, AFolderWithNoFontsFindsNothing) {
    TempDir empty;
    EXPECT_FALSE(FontFinder({empty.Path()}).Text());
    EXPECT_FALSE(FontFinder({empty.Path()}).Symbols());
}

TEST(FontFinderTest, TheSymbolsComeFromAFontThatHasThemAll) {
    const auto symbols = FontFinder({kLiberation, kDejaVu}).Symbols();
    ASSERT_TRUE(symbols);
    EXPECT_TRUE(symbols->coversSymbols);
}

// The HUD's fonts as the window loads them, and what the player is told.
class HudFontsTest : public testing::Test {
  protected:
    void SetUp() override {
        m_imgui = ImGui::CreateContext();
        Log::SetQuiet(true);
        // The sink captures this fixture, so TearDown has to take it away before the fixture is
        // destroyed.
        Log::SetSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        Log::SetSink(nullptr);
        Log::SetQuiet(false);
        ImGui::DestroyContext(m_imgui);
    }
    // FindGlyph would hand back the font's fallback glyph for a missing letter; the NoFallback
    // form returns null, which tells the two apart.
    bool Draws(const HudFonts& fonts, ImWchar c) { return fonts.Pick(30)->FindGlyphNoFallback(c) != nullptr; }

    std::vector<std::string> lines;

  private:
    ImGuiContext* m_imgui = nullptr;
};

TEST_F(HudFontsTest, WithoutDejaVuTheRussianTextsStayReadableAndOneLineSaysSo) {
    HudFonts fonts;
    // The second entry is a single file, not a folder, so the monospaced face can be found while
    // DejaVu Sans itself cannot.
    fonts.Load(FontFinder({kLiberation, kDejaVu / "DejaVuSansMono.ttf"}));
    // Glyphs can be looked up only once the atlas is built.
    ImGui::GetIO().Fonts->Build();
    EXPECT_TRUE(fonts.hasCyrillic());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("DejaVu Sans is not installed"), std::string::npos) << lines[0];
    for (ImWchar c : {ImWchar(u'Ж'), ImWchar(u'я'), ImWchar(u'Q')})
        EXPECT_TRUE(Draws(fonts, c)) << "U+" << std::hex << c;
}

TEST_F(HudFontsTest, WithNoFontAtAllOneLineSaysWhatToInstall) {
    TempDir empty;
    HudFonts fonts;
    EXPECT_FALSE(fonts.Load(FontFinder({empty.Path()})));
    EXPECT_FALSE(fonts.hasCyrillic());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("fonts-dejavu-core"), std::string::npos) << lines[0];
}

TEST_F(HudFontsTest, WithDejaVuNothingIsSaid) {
    HudFonts fonts;
    EXPECT_TRUE(fonts.Load());
    EXPECT_TRUE(lines.empty());
}

} // namespace
} // namespace kerbside
