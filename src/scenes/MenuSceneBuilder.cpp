/*
 * Builds the whole menu scene between BeginBuild and EndBuild. The scenery and its circling camera
 * come first, then the Menu object, then a canvas whose buttons call back into that Menu. The
 * later views are built together with the first one and hidden at once, and Menu receives
 * references to them because nothing here shows them again. The settings button gets its action
 * last, when the settings panel exists.
 */
#include "scenes/MenuSceneBuilder.hpp"

#include "core/Button.hpp"
#include "core/Camera.hpp"
#include "core/Engine.hpp"
#include "core/Image.hpp"
#include "core/Text.hpp"
#include "core/lang/Texts.hpp"
#include "hub/Menu.hpp"
#include "hub/MenuBack.hpp"
#include "hub/MenuFlyover.hpp"
#include "scenes/CityScene.hpp"
#include "scenes/MenuObjectNames.hpp"
#include "scenes/SettingsPanelBuilder.hpp"
#include "scenes/SnakeSceneBuilder.hpp"

#include <functional>
#include <string>

namespace kerbside {
namespace {

// A light veil over the city, so the buttons read against any part of it.
constexpr Color kVeilColor{0.04f, 0.06f, 0.1f, 0.35f};
constexpr Color kPanelColor{0.08f, 0.1f, 0.15f, 0.93f};
constexpr Color kMainColor{0.95f, 0.7f, 0.1f, 0.95f};
constexpr Color kChoiceColor{0.15f, 0.35f, 0.65f, 0.95f};
constexpr Color kPlainColor{0.2f, 0.2f, 0.24f, 0.92f};
constexpr Color kNoticeColor{1.f, 0.86f, 0.45f, 1};
// The city's centre, which the menu's camera circles.
constexpr Vector3 kFlyoverCentre{489, 0, 70};

// Anchors a rect to the middle of the screen; x and y place the rect's own centre, and y grows
// downwards, so a negative y lies above the middle.
RectLayout Centred(float x, float y, float width, float height) {
    return RectLayout{0.5f, 0.5f, x, y, width, height};
}

// The back buttons of the sub-views: bottom left, clear of everything else.
const RectLayout kBackRect{0, 1, 170, -70, 260, 90};

// Passing nullptr for onClick leaves the button without an action of its own, as for the notice
// line and for the settings button, which is bound at the end of Build.
Button& AddButton(Engine& engine, Transform& parent, const std::string& name, const std::string& label,
                  RectLayout rect, Color color, std::function<void()> onClick) {
    Button& button = engine.CreateObject(name, &parent).AddComponent<Button>();
    button.label = label;
    button.rect = rect;
    button.color = color;
    button.onClick = std::move(onClick);
    return button;
}

Text& AddText(Engine& engine, Transform& parent, const std::string& name, const std::string& text,
              RectLayout rect, float fontSize) {
    Text& label = engine.CreateObject(name, &parent).AddComponent<Text>();
    label.text = text;
    label.rect = rect;
    label.fontSize = fontSize;
    return label;
}

// Switches off the component's whole object, so whatever hangs under it goes too: hiding the panel
// takes its title, buttons and descriptions along.
template <class T> void Hide(T& component) {
    component.gameObject().SetActive(false);
}

// The city turning slowly behind the menu: its meshes only, seen by a camera on a slow circle.
void BuildFlyover(Engine& engine) {
    CityScene::BuildScenery(engine);
    SceneObject& camera = engine.CreateObject("MenuCamera");
    // High above the ground: a far near plane keeps the water and the ground apart in depth.
    Camera& view = camera.AddComponent<Camera>();
    view.nearClipPlane = 5;
    view.farClipPlane = 1500;
    camera.AddComponent<MenuFlyover>().centre = kFlyoverCentre;
}

// The cast drops any fraction of the reward: 12.9 would be shown as 12.
std::string SnakeDescription(const SnakeSceneBuilder::Variant& variant) {
    return Texts::Format("menu.snakeLine",
                         {Texts::Get(variant.description), std::to_string(static_cast<int>(variant.reward))});
}

} // namespace

Menu& MenuSceneBuilder::Build(Engine& engine) {
    engine.BeginBuild();
    BuildFlyover(engine);
    // Menu is made before the canvas because the button handlers below capture a Ref to it.
    SceneObject& menuObject = engine.CreateObject("Menu");
    Menu& menu = menuObject.AddComponent<Menu>();
    menuObject.AddComponent<MenuBack>().menu = menu;
    Ref<Menu> menuRef(menu);
    // Turns a Menu method into a click handler: call(&Menu::Play) gives a function that runs Play
    // on this menu. It holds a Ref and tests it at each click, so a click that comes after the
    // menu is gone does nothing.
    auto call = [menuRef](void (Menu::*operation)()) {
        return [menuRef, operation] {
            if (menuRef)
                (menuRef.get()->*operation)();
        };
    };

    SceneObject& canvas = engine.CreateObject("Canvas");
    Transform& ui = canvas.transform();
    Image& veil = engine.CreateObject("Backdrop", &ui).AddComponent<Image>();
    veil.fullScreen = true;
    veil.color = kVeilColor;
    // The veil covers the full screen, so it must not take the pointer from the buttons.
    veil.raycastTarget = false;
    AddText(engine, ui, MenuObjectNames::kTitle, Texts::Get("menu.title"), kTitleRect, 96);

    // The first view stacks downwards without overlap: play covers y -90 to 50, settings 85 to 195
    // and exit 225 to 335.
    menu.play = AddButton(engine, ui, MenuObjectNames::kPlayButton, Texts::Get("menu.play"),
                          Centred(0, -20, 520, 140), kMainColor, call(&Menu::Play));
    // On the first view only: it comes and goes with the play button.
    Button& openSettings =
        AddButton(engine, menu.play->transform(), MenuObjectNames::kSettingsButton,
                  Texts::Get("common.settings"), Centred(0, 140, 520, 110), kPlainColor, nullptr);
    menu.exit = AddButton(engine, ui, MenuObjectNames::kExitButton, Texts::Get("menu.exit"),
                          Centred(0, 280, 520, 110), kPlainColor, call(&Menu::ExitAndCloseGame));

    // These choices share the middle of the screen with the first view: the traffic button covers
    // y -80 to 40, right over play. The two views therefore must not be active together.
    Button& city = AddButton(engine, ui, "WithoutTrafficButton", Texts::Get("menu.cityWithoutTraffic"),
                             Centred(0, -170, 640, 120), kChoiceColor, call(&Menu::WithoutTrafScene));
    Button& traffic = AddButton(engine, ui, "WithTrafficButton", Texts::Get("menu.cityWithTraffic"),
                                Centred(0, -20, 640, 120), kChoiceColor, call(&Menu::WithTrafScene));
    Button& others = AddButton(engine, ui, "OtherRejimsButton", Texts::Get("menu.otherModes"),
                               Centred(0, 130, 640, 120), kChoiceColor, call(&Menu::OtherRejims));
    // A line to read under the choices, with nothing to press.
    Button& notice = AddButton(engine, ui, "TextWorning", Texts::Get("menu.trafficWarning"),
                               Centred(0, 250, 1100, 70), kNoticeColor, nullptr);
    notice.notice = true;
    notice.fontSize = 30;
    // The city choice has no way back: the first view comes again only with a new load of the menu.
    for (Button* b : {&city, &traffic, &others, &notice})
        Hide(*b);
    menu.withoutTraffic = city;
    menu.withTraffic = traffic;
    menu.otherRejims = others;
    menu.textWorning = notice;

    Image& panel = engine.CreateObject("PanelRejims", &ui).AddComponent<Image>();
    panel.rect = kPanelRect;
    panel.color = kPanelColor;
    // The panel's own y is part of the sum because its children are laid out from the screen's
    // middle, not from the panel: 60 - 720 / 2 gives a top edge at -300.
    const float panelTop = kPanelRect.y - kPanelRect.height * 0.5f;
    AddText(engine, panel.transform(), "PanelRejimsTitle", Texts::Get("menu.otherModes"),
            Centred(0, panelTop + 50, 800, 70), 48);
    for (int scene = kFirstSnakeScene; scene <= kLastSnakeScene; ++scene) {
        const auto& variant = SnakeSceneBuilder::VariantOfScene(scene);
        // Rows are 118 apart and 100 high, which leaves gaps of 18. The first is centred at -300 +
        // 150 = -150. The panel ends at y 420, so five rows fit, the fifth ending at 372; a sixth
        // would end at 490, below the panel.
        const float y = panelTop + 150 + 118.f * static_cast<float>(scene - kFirstSnakeScene);
        // The handler copies the scene number, so each button keeps its own after the loop has
        // moved on. Buttons cover x -700 to -180 and descriptions -150 to 720, inside the panel's
        // -750 to 750.
        Button& button =
            AddButton(engine, panel.transform(), "ZmeikaButton" + std::to_string(scene),
                      Texts::Get(variant.title), Centred(-440, y, 520, 100), kChoiceColor, [menuRef, scene] {
                          if (menuRef)
                              menuRef->StartSnakeRun(scene);
                      });
        button.fontSize = 30;
        Text& line = AddText(engine, panel.transform(), "ZmeikaDescription" + std::to_string(scene),
                             SnakeDescription(variant), Centred(285, y, 870, 100), 30);
        line.alignment = Text::Align::Left;
    }
    Hide(panel);
    menu.panelRejims = panel;
    // Placed on the canvas and not in the panel, so hiding the panel does not hide it; it has to
    // be switched by itself.
    Button& lastMenu = AddButton(engine, ui, "LastMenuButton", Texts::Get("common.back"), kBackRect,
                                 kPlainColor, call(&Menu::LastMenu));
    Hide(lastMenu);
    menu.lastMenu = lastMenu;
    // Ties the settings button, made above without an action, to the panel built here.
    SettingsPanelBuilder::BindOpenButton(openSettings, SettingsPanelBuilder::Build(engine));
    engine.EndBuild();
    return menu;
}

} // namespace kerbside
