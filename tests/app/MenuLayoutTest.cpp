#include "core/Button.hpp"
#include "core/Engine.hpp"
#include "core/Image.hpp"
#include "core/Text.hpp"
#include "hub/Menu.hpp"
#include "hud/HudLayout.hpp"
#include "scenes/MenuSceneBuilder.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kerbside {
namespace {

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.x >= outer.x && inner.right() <= outer.right() && inner.y >= outer.y &&
           inner.bottom() <= outer.bottom();
}

// The main menu's layout on the screens a player may have.
class MenuLayoutTest : public testing::Test {
  protected:
    void SetUp() override { menu = &MenuSceneBuilder::Build(engine); }
    template <class W> W& Named(const std::string& name) {
        for (W* w : engine.FindComponents<W>(true))
            if (w->gameObject().name == name)
                return *w;
        ADD_FAILURE() << "no " << name;
        return *engine.FindComponents<W>(true).front();
    }
    Engine engine;
    Menu* menu = nullptr;
};

// The panel of other modes lies below the title, each of its buttons and lines inside it, and its
// back button clear of it, at 16:9, 4:3, 21:9 and in portrait.
TEST_F(MenuLayoutTest, ThePanelOfOtherModesKeepsClearOfTheTitle) {
    for (auto [w, h] : {std::pair{1280.f, 720.f}, {1024.f, 768.f}, {2560.f, 1080.f}, {720.f, 1280.f}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h)));
        HudLayout layout(w, h);
        const ScreenRect title = layout.RectOf(Named<Text>("Title"));
        const ScreenRect panel = layout.RectOf(*menu->panelRejims);
        EXPECT_FALSE(Overlap(title, panel));
        EXPECT_FALSE(Overlap(layout.RectOf(*menu->lastMenu), panel));
        EXPECT_TRUE(Inside(panel, layout.Screen()));
        for (int scene = MenuSceneBuilder::kFirstSnakeScene; scene <= MenuSceneBuilder::kLastSnakeScene;
             ++scene) {
            SCOPED_TRACE(scene);
            EXPECT_TRUE(Inside(layout.RectOf(Named<Button>("ZmeikaButton" + std::to_string(scene))), panel));
            EXPECT_TRUE(
                Inside(layout.RectOf(Named<Text>("ZmeikaDescription" + std::to_string(scene))), panel));
        }
        // The city choice and its notice keep clear of the title.
        for (const Ref<Button>& b :
             {menu->withoutTraffic, menu->withTraffic, menu->otherRejims, menu->textWorning})
            EXPECT_FALSE(Overlap(layout.RectOf(*b), title));
    }
}

// Each snake variant says in one line what it is, and no two say the same.
TEST_F(MenuLayoutTest, EverySnakeVariantIsDescribed) {
    std::set<std::string> lines;
    for (int scene = MenuSceneBuilder::kFirstSnakeScene; scene <= MenuSceneBuilder::kLastSnakeScene;
         ++scene) {
        SCOPED_TRACE(scene);
        const std::string line = Named<Text>("ZmeikaDescription" + std::to_string(scene)).text;
        EXPECT_GT(line.size(), 20u);
        EXPECT_EQ(line.find('\n'), std::string::npos) << "one line";
        lines.insert(line);
    }
    EXPECT_EQ(lines.size(), 5u);
}

// The notice beside the city choice is drawn as a notice and answers no tap.
TEST_F(MenuLayoutTest, TheNoticeIsANoticeNotAButton) {
    EXPECT_TRUE(menu->textWorning->notice);
    EXPECT_FALSE(menu->textWorning->onClick);
    for (const Ref<Button>& b :
         {menu->play, menu->exit, menu->withoutTraffic, menu->withTraffic, menu->otherRejims, menu->lastMenu})
        EXPECT_FALSE(b->notice) << b->label;
}

} // namespace
} // namespace kerbside
