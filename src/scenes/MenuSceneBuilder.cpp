#include "scenes/MenuSceneBuilder.hpp"

#include "core/Button.hpp"
#include "core/Engine.hpp"
#include "core/Image.hpp"
#include "core/Text.hpp"
#include "hub/Menu.hpp"

#include <functional>
#include <string>

namespace kerbside {
namespace {

constexpr Color kBackdropColor{0.07f, 0.1f, 0.16f, 1};
constexpr Color kPanelColor{0.1f, 0.12f, 0.18f, 0.95f};
constexpr Color kMainColor{0.95f, 0.7f, 0.1f, 0.95f};
constexpr Color kChoiceColor{0.15f, 0.35f, 0.65f, 0.95f};
constexpr Color kNoticeColor{0.25f, 0.25f, 0.28f, 0.8f};

RectLayout Centred(float x, float y, float width, float height) {
    return RectLayout{0.5f, 0.5f, x, y, width, height};
}

Button& AddButton(Engine& engine, Transform& parent, const std::string& name, const std::string& label,
                  RectLayout rect, Color color, std::function<void()> onClick) {
    Button& button = engine.CreateObject(name, &parent).AddComponent<Button>();
    button.label = label;
    button.rect = rect;
    button.color = color;
    button.onClick = std::move(onClick);
    return button;
}

template <class T> void Hide(T& component) {
    component.gameObject().SetActive(false);
}

// The snake scenes are numbered by the menu from 1 in the order of their indices.
std::string SnakeLabel(int scene) {
    return "Змейка " + std::to_string(scene - MenuSceneBuilder::kFirstSnakeScene + 1);
}

} // namespace

Menu& MenuSceneBuilder::Build(Engine& engine) {
    engine.BeginBuild();
    SceneObject& menuObject = engine.CreateObject("Menu");
    Menu& menu = menuObject.AddComponent<Menu>();
    Ref<Menu> menuRef(menu);
    auto call = [menuRef](void (Menu::*operation)()) {
        return [menuRef, operation] {
            if (menuRef)
                (menuRef.get()->*operation)();
        };
    };

    SceneObject& canvas = engine.CreateObject("Canvas");
    Transform& ui = canvas.transform();
    Image& backdrop = engine.CreateObject("Backdrop", &ui).AddComponent<Image>();
    backdrop.fullScreen = true;
    backdrop.color = kBackdropColor;
    backdrop.sprite = "menu";
    backdrop.raycastTarget = false;
    Text& title = engine.CreateObject("Title", &ui).AddComponent<Text>();
    title.text = "KERBSIDE · ТАКСИ";
    title.fontSize = 96;
    title.rect = RectLayout{0.5f, 0, 0, 170, 1400, 140};

    menu.play = AddButton(engine, ui, "PlayButton", "Играть", Centred(0, -20, 520, 140), kMainColor,
                          call(&Menu::Play));
    menu.exit = AddButton(engine, ui, "ExitButton", "Выход", Centred(0, 160, 520, 120), kNoticeColor,
                          call(&Menu::ExitAndCloseGame));

    Button& city = AddButton(engine, ui, "WithoutTrafficButton", "Город без трафика",
                             Centred(0, -170, 640, 120), kChoiceColor, call(&Menu::WithoutTrafScene));
    Button& traffic = AddButton(engine, ui, "WithTrafficButton", "Город с трафиком",
                                Centred(0, -20, 640, 120), kChoiceColor, call(&Menu::WithTrafScene));
    Button& others = AddButton(engine, ui, "OtherRejimsButton", "Другие режимы", Centred(0, 130, 640, 120),
                               kChoiceColor, call(&Menu::OtherRejims));
    // A notice shaped like a button, with nothing to do when pressed.
    Button& notice = AddButton(engine, ui, "TextWorning", "В городе с трафиком нужен мощный телефон",
                               Centred(0, 270, 1100, 80), kNoticeColor, nullptr);
    notice.fontSize = 30;
    for (Button* b : {&city, &traffic, &others, &notice})
        Hide(*b);
    menu.withoutTraffic = city;
    menu.withTraffic = traffic;
    menu.otherRejims = others;
    menu.textWorning = notice;

    Image& panel = engine.CreateObject("PanelRejims", &ui).AddComponent<Image>();
    panel.rect = Centred(0, 40, 900, 760);
    panel.color = kPanelColor;
    for (int scene = kFirstSnakeScene; scene <= kLastSnakeScene; ++scene) {
        float y = -260 + 130.f * static_cast<float>(scene - kFirstSnakeScene);
        AddButton(engine, panel.transform(), "ZmeikaButton" + std::to_string(scene), SnakeLabel(scene),
                  Centred(0, y, 560, 110), kChoiceColor, [menuRef, scene] {
                      if (menuRef)
                          menuRef->Zmeika(scene);
                  });
    }
    Hide(panel);
    menu.panelRejims = panel;
    Button& back = AddButton(engine, ui, "LastMenuButton", "Назад", RectLayout{0, 1, 170, -90, 260, 100},
                             kNoticeColor, call(&Menu::LastMenu));
    Hide(back);
    menu.lastMenu = back;
    engine.EndBuild();
    return menu;
}

} // namespace kerbside
