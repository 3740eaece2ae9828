/*
 * Drives the menu scene through a running engine: scene 0 is loaded, buttons are pressed, frames
 * are run, and the tests then read which widgets show and which scene is active. The fixture keeps
 * a reference to the scene's Menu, and its helpers sort the widgets into three views: the first
 * view, the city choice and the panel of other modes. A test that loads scene 0 again looks the
 * Menu up again before using it. A scene change asked for by a button is checked after one more
 * frame, because it does not happen inside the press.
 */
#include "hub/Menu.hpp"
#include "car/PlayerCar.hpp"
#include "core/Application.hpp"
#include "core/Camera.hpp"
#include "core/Input.hpp"
#include "core/MeshRenderer.hpp"
#include "hub/MenuFlyover.hpp"
#include "physics/Rigidbody.hpp"
#include "scenes/CityLayout.hpp"
#include "scenes/CityScene.hpp"
#include "support/HubFixture.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace kerbside {
namespace {

class MenuTest : public HubFixture {
  protected:
    // The base SetUp has to come first, as the engine is used right after it. If the Menu is not
    // found, the fatal assertion makes googletest skip the test body, so no test goes through an
    // empty reference.
    void SetUp() override {
        HubFixture::SetUp();
        engine->LoadSceneNow(0);
        Frame();
        menu = engine->FindComponent<Menu>();
        ASSERT_TRUE(menu);
    }
    // True as soon as one of the two buttons shows, so expecting false demands that both are
    // hidden.
    bool FirstViewShown() const { return Shown(menu->play) || Shown(menu->exit); }
    // Needs all four widgets, which makes it the form for expecting the view to be there. Its
    // negation would already hold with a single widget hidden, so absence is checked with
    // AnyCityChoiceShown.
    bool CityChoiceShown() const {
        return Shown(menu->withoutTraffic) && Shown(menu->withTraffic) && Shown(menu->otherRejims) &&
               Shown(menu->textWorning);
    }
    bool AnyCityChoiceShown() const {
        return Shown(menu->withoutTraffic) || Shown(menu->withTraffic) || Shown(menu->otherRejims) ||
               Shown(menu->textWorning);
    }
    bool PanelShown() const { return Shown(menu->panelRejims) || Shown(menu->lastMenu); }
    // Gives an empty Ref when no object has that name, so the caller can assert on it before
    // pressing.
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
    // The press only asks for the load: the index is still 0 here and becomes 1 in the frame that
    // follows.
    EXPECT_EQ(engine->activeSceneIndex(), 0);
    Frame();
    EXPECT_EQ(engine->activeSceneIndex(), 1);
    EXPECT_TRUE(Controller::I);
}

TEST_F(MenuTest, SceneIndicesThatExistLoadAndOthersAreLoggedAndIgnored) {
    // Scene 2 needs no more than one object here; what matters is that the index is registered, so
    // that a request for it is carried out.
    Engine::RegisterScene(2, [](Engine& e) { e.CreateObject("CityWithTraffic"); });
    struct Case {
        const char* name;
        void (Menu::*operation)();
        int scene; // -1: stays in the menu
    };
    // Pointers to members let one loop run both operations, each from a freshly loaded menu.
    for (Case c :
         {Case{"withTraffic", &Menu::WithTrafScene, 2}, Case{"withoutTraffic", &Menu::WithoutTrafScene, 1}}) {
        SCOPED_TRACE(c.name);
        engine->LoadSceneNow(0);
        Frame();
        (engine->FindComponent<Menu>()->*c.operation)();
        Frame();
        EXPECT_EQ(engine->activeSceneIndex(), c.scene);
    }
    // Indices 1 and 2 load and become active, while 5 is not registered, so the menu stays at
    // index 0 and the refusal is looked for in the log after the loop.
    for (int index : {1, 2, 5}) {
        SCOPED_TRACE(index);
        engine->LoadSceneNow(0);
        Frame();
        engine->FindComponent<Menu>()->StartSnakeRun(index);
        Frame();
        EXPECT_EQ(engine->activeSceneIndex(), index == 5 ? 0 : index);
    }
    EXPECT_TRUE(Logged("scene 5 does not exist"));
}

TEST_F(MenuTest, ThePanelOffersEverySnakeSceneAndAMissingOneStaysInTheMenu) {
    Press(menu->play);
    Press(menu->otherRejims);
    // All five buttons can be pressed in one go without reloading, since each refused scene leaves
    // the menu and its open panel in place.
    for (int scene = 3; scene <= 7; ++scene) {
        SCOPED_TRACE(scene);
        Ref<Button> button = SnakeButton(scene);
        ASSERT_TRUE(button);
        Press(button);
        // Without this frame the index would still be 0 even for a scene that does load, and the
        // check below would prove nothing.
        Frame();
        EXPECT_EQ(engine->activeSceneIndex(), 0);
        EXPECT_TRUE(Logged("scene " + std::to_string(scene) + " does not exist"));
    }
    // The menu is already built when scene 4 is registered, and its button now works. So whether a
    // scene exists is decided at the press or later, not when the panel is made.
    Engine::RegisterScene(4, [](Engine& e) { e.CreateObject("SnakeScene"); });
    Press(SnakeButton(4));
    Frame();
    EXPECT_EQ(engine->activeSceneIndex(), 4);
}

// The panel of other modes has its way back, by its "Назад" button or by Esc, to the city choice.
// Nothing leads back to the first view: on the city choice there is no "Назад", and Esc there (or
// on the first view) does nothing - it neither quits nor opens anything.
TEST_F(MenuTest, ThePanelLeadsBackToTheCityChoiceAndNothingLeadsToTheFirstView) {
    // Buttons inside a hidden parent are left out by the activeInHierarchy test, so the list holds
    // what the player could really press.
    const auto shownBackButtons = [this] {
        std::vector<Button*> shown;
        for (Button* b : engine->FindComponents<Button>())
            if (b->label == "Назад" && b->gameObject().activeInHierarchy())
                shown.push_back(b);
        return shown;
    };
    // One frame with the button down and one with it up; the release has to be seen before another
    // call can count as a new press.
    const auto pressEsc = [this] {
        Input::SetButton("Pause", true);
        Frame();
        Input::SetButton("Pause", false);
        Frame();
    };
    struct Way {
        const char* what;
        std::function<void()> back;
    };
    const Way ways[] = {
        {"the back button",
         [&] {
             // A failed assertion returns from this lambda only, so the checks after way.back()
             // still run. Exactly one button is demanded because the first one found is pressed.
             const std::vector<Button*> shown = shownBackButtons();
             ASSERT_EQ(shown.size(), 1u);
             Press(Ref<Button>(*shown[0]));
         }},
        {"Esc", pressEsc},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // Each way starts from a new menu scene, and `menu` is assigned again because the view
        // helpers read their widgets through it.
        engine->LoadSceneNow(0);
        Frame();
        menu = engine->FindComponent<Menu>();
        Press(menu->play);
        Press(menu->otherRejims);
        way.back();
        EXPECT_TRUE(CityChoiceShown());
        EXPECT_FALSE(PanelShown());
        EXPECT_FALSE(FirstViewShown());
        EXPECT_TRUE(shownBackButtons().empty()) << "the city choice has no way back";
        pressEsc();
        EXPECT_TRUE(CityChoiceShown()) << "Esc on the city choice does nothing";
        EXPECT_FALSE(FirstViewShown());
        EXPECT_FALSE(PanelShown());
        // Going forward again shows that the way back left the city choice working and not merely
        // visible.
        Press(menu->otherRejims);
        EXPECT_TRUE(PanelShown()) << "and forward again";
    }
    // The last case is Esc on a menu where nothing has been pressed yet.
    engine->LoadSceneNow(0);
    Frame();
    menu = engine->FindComponent<Menu>();
    pressEsc();
    EXPECT_TRUE(FirstViewShown());
    EXPECT_FALSE(AnyCityChoiceShown());
    EXPECT_FALSE(Application::quitRequested());
}

// Behind the menu the city turns slowly: its streets and buildings seen by a camera flying round
// above the roofs, looking at the centre; and nothing of the game runs there.
TEST_F(MenuTest, TheCityFliesByBehindTheMenuAndNothingOfTheGameRuns) {
    for (const char* name : {"Buildings", "Roads"}) {
        SceneObject* mesh = engine->Find(name);
        ASSERT_TRUE(mesh) << name;
        EXPECT_TRUE(mesh->GetComponent<MeshRenderer>());
    }
    // No hub, no rigid body and no player car: the scenery is there without the parts that would
    // make it playable.
    EXPECT_FALSE(Controller::I);
    EXPECT_FALSE(engine->FindComponent<Rigidbody>());
    EXPECT_FALSE(engine->FindComponent<PlayerCar>());
    Camera* camera = engine->FindComponent<Camera>();
    MenuFlyover* flight = engine->FindComponent<MenuFlyover>();
    ASSERT_TRUE(camera && flight);
    // Compares addresses: the flight must sit on the camera's own object, or the positions sampled
    // below would not be those of its flight.
    ASSERT_EQ(&camera->gameObject(), &flight->gameObject());
    // The tallest building near the flight.
    float tallest = 0;
    for (const auto& b : CityScene::Layout().Buildings()) {
        // The height difference is dropped so that the distance is measured on the ground;
        // buildings up to 100 units outside the flight circle are taken into account.
        Vector3 offset = b.centre - flight->centre;
        offset.y = 0;
        if (offset.magnitude() < flight->radius + 100)
            tallest = std::max(tallest, b.height);
    }
    Vector3 previous = camera->transform().position();
    // Ten samples, one second apart. The straight distance between two of them must lie between 1
    // and 15 units, and a dot product above 0.99 keeps the view within about 8 degrees of the
    // centre.
    for (int second = 0; second < 10; ++second) {
        SCOPED_TRACE("second " + std::to_string(second));
        RunFor(1);
        const Vector3 at = camera->transform().position();
        const float moved = Vector3::Distance(at, previous);
        EXPECT_GT(moved, 1.f) << "it flies";
        EXPECT_LT(moved, 15.f) << "slowly";
        EXPECT_GT(at.y, tallest + 20) << "above the roofs";
        const Vector3 toCentre = (flight->centre - at).normalized();
        EXPECT_GT(Vector3::Dot(camera->transform().forward(), toCentre), 0.99f) << "looking at the city";
        previous = at;
    }
}

TEST_F(MenuTest, ExitQuitsTheApplication) {
    // Checked first so that the flag read after the press can only have been raised by it.
    ASSERT_FALSE(Application::quitRequested());
    Press(menu->exit);
    EXPECT_TRUE(Application::quitRequested());
}

} // namespace
} // namespace kerbside
