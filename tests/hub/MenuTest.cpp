#include "core/Application.hpp"
#include "hub/Menu.hpp"
#include "support/HubFixture.hpp"

#include <string>

namespace kerbside {
namespace {

class MenuTest : public HubFixture {
  protected:
    void SetUp() override {
        HubFixture::SetUp();
        engine->LoadSceneNow(0);
        Frame();
        menu = engine->FindComponent<Menu>();
        ASSERT_TRUE(menu);
    }
    bool FirstViewShown() const { return Shown(menu->play) || Shown(menu->exit); }
    bool CityChoiceShown() const {
        return Shown(menu->withoutTraffic) && Shown(menu->withTraffic) && Shown(menu->otherRejims) &&
               Shown(menu->textWorning);
    }
    bool AnyCityChoiceShown() const {
        return Shown(menu->withoutTraffic) || Shown(menu->withTraffic) || Shown(menu->otherRejims) ||
               Shown(menu->textWorning);
    }
    bool PanelShown() const { return Shown(menu->panelRejims) || Shown(menu->lastMenu); }
    Ref<Button> SnakeButton(int scene) const {
        SceneObject* object = engine->Find("ZmeikaButton" + std::to_string(scene));
        return object ? Ref<Button>(object->GetComponent<Button>()) : Ref<Button>();
    }

    Ref<Menu> menu;
};

TEST_F(MenuTest, StartsOnTheFirstView) {
    EXPECT_TRUE(Shown(menu->play));
    EXPECT_TRUE(Shown(menu->exit));
    EXPECT_FALSE(AnyCityChoiceShown());
    EXPECT_FALSE(PanelShown());
}

TEST_F(MenuTest, PlayOtherModesAndBackSwapTheViewsAndTheFirstViewNeverReturns) {
    Press(menu->play);
    EXPECT_FALSE(FirstViewShown());
    EXPECT_TRUE(CityChoiceShown());
    EXPECT_FALSE(PanelShown());

    Press(menu->otherRejims);
    EXPECT_FALSE(AnyCityChoiceShown());
    EXPECT_TRUE(Shown(menu->panelRejims));
    EXPECT_TRUE(Shown(menu->lastMenu));
    EXPECT_FALSE(FirstViewShown());

    Press(menu->lastMenu);
    EXPECT_TRUE(CityChoiceShown());
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(FirstViewShown());
}

TEST_F(MenuTest, TheNoticeDoesNothingWhenPressed) {
    Press(menu->play);
    EXPECT_FALSE(menu->textWorning->CanBePressed());
}

TEST_F(MenuTest, TheCityWithoutTrafficLoadsAtTheEndOfTheFrame) {
    Press(menu->play);
    Press(menu->withoutTraffic);
    EXPECT_EQ(engine->activeSceneIndex(), 0);
    Frame();
    EXPECT_EQ(engine->activeSceneIndex(), 1);
    EXPECT_TRUE(Controller::I);
}

TEST_F(MenuTest, SceneIndicesThatExistLoadAndOthersAreLoggedAndIgnored) {
    Engine::RegisterScene(2, [](Engine& e) { e.CreateObject("CityWithTraffic"); });
    struct Case {
        const char* name;
        void (Menu::*operation)();
        int scene; // -1: stays in the menu
    };
    for (Case c :
         {Case{"withTraffic", &Menu::WithTrafScene, 2}, Case{"withoutTraffic", &Menu::WithoutTrafScene, 1}}) {
        SCOPED_TRACE(c.name);
        engine->LoadSceneNow(0);
        Frame();
        (engine->FindComponent<Menu>()->*c.operation)();
        Frame();
        EXPECT_EQ(engine->activeSceneIndex(), c.scene);
    }
    for (int index : {1, 2, 5}) {
        SCOPED_TRACE(index);
        engine->LoadSceneNow(0);
        Frame();
        engine->FindComponent<Menu>()->Zmeika(index);
        Frame();
        EXPECT_EQ(engine->activeSceneIndex(), index == 5 ? 0 : index);
    }
    EXPECT_TRUE(Logged("scene 5 does not exist"));
}

TEST_F(MenuTest, ThePanelOffersEverySnakeSceneAndAMissingOneStaysInTheMenu) {
    Press(menu->play);
    Press(menu->otherRejims);
    for (int scene = 3; scene <= 7; ++scene) {
        SCOPED_TRACE(scene);
        Ref<Button> button = SnakeButton(scene);
        ASSERT_TRUE(button);
        Press(button);
        Frame();
        EXPECT_EQ(engine->activeSceneIndex(), 0);
        EXPECT_TRUE(Logged("scene " + std::to_string(scene) + " does not exist"));
    }
    Engine::RegisterScene(4, [](Engine& e) { e.CreateObject("SnakeScene"); });
    Press(SnakeButton(4));
    Frame();
    EXPECT_EQ(engine->activeSceneIndex(), 4);
}

TEST_F(MenuTest, ExitQuitsTheApplication) {
    ASSERT_FALSE(Application::quitRequested());
    Press(menu->exit);
    EXPECT_TRUE(Application::quitRequested());
}

} // namespace
} // namespace kerbside
