/*
 * Builds the settings screen and the key bindings screen that opens over it, both hidden at first.
 * Each has a root object with the panel component, an opaque full-screen backdrop below it, and a
 * clear content panel that holds the widgets. The builder stores the widgets in the panel
 * component's fields and points their callbacks back at that component, so a press or a slider
 * move ends in one of its methods. The callbacks hold a Ref and test it before use, so they do
 * nothing once the panel is gone. Positions are measured from the content panel's centre, with y
 * growing downwards.
 */
#include "scenes/SettingsPanelBuilder.hpp"

#include "core/Button.hpp"
#include "core/Engine.hpp"
#include "core/Image.hpp"
#include "core/Slider.hpp"
#include "core/Text.hpp"
#include "core/lang/Texts.hpp"
#include "hub/KeyBindingsPanel.hpp"
#include "hub/SettingsPanel.hpp"
#include "services/GameSettings.hpp"

#include <functional>
#include <string>

namespace kerbside {
namespace {

constexpr Color kBackdropColor{0.05f, 0.06f, 0.09f, 1};
constexpr Color kToggleColor{0.15f, 0.35f, 0.65f, 0.95f};
constexpr Color kPlainColor{0.2f, 0.2f, 0.24f, 0.92f};
constexpr Color kResetColor{0.6f, 0.25f, 0.2f, 0.95f};

// Anchors the rectangle to the middle of its parent; x and y give the offset of its own centre,
// not of a corner.
RectLayout Centred(float x, float y, float width, float height) {
    return RectLayout{0.5f, 0.5f, x, y, width, height};
}

// What the screens hold lies on a see-through panel of this size, so that an upright phone shrinks
// it whole instead of cutting its two columns off at the sides.
constexpr float kContentWidth = 1320, kContentHeight = 1060;

// Returns the transform that the screen's widgets must be parented to; anything put straight on
// the backdrop would not shrink with the rest.
Transform& AddContent(Engine& engine, Transform& backdrop, const std::string& name) {
    Image& content = engine.CreateObject(name, &backdrop).AddComponent<Image>();
    content.rect = Centred(0, 0, kContentWidth, kContentHeight);
    // Fully transparent and no raycast target, so the panel only gives the widgets a rectangle to
    // lie in and neither hides the backdrop nor catches presses.
    content.color = Color{0, 0, 0, 0};
    content.raycastTarget = false;
    return content.transform();
}

// Holds what the widgets of the settings screen have in common. It keeps plain references and
// lives only while Build runs; the callbacks it makes capture nothing of it, so they outlast it.
class Maker {
  public:
    Maker(Engine& engine, Transform& parent, SettingsPanel& settings)
        : m_engine(engine), m_parent(parent), m_settings(settings) {}

    Button& AddButton(const std::string& name, const std::string& label, RectLayout rect, Color color,
                      void (SettingsPanel::*operation)()) {
        Button& button = m_engine.CreateObject(name, &m_parent).AddComponent<Button>();
        button.label = label;
        button.rect = rect;
        button.color = color;
        button.fontSize = 34;
        button.onClick = Call(operation);
        return button;
    }

    // A caption on the left and a slider on the right of one row.
    Slider& AddSliderRow(const std::string& name, const std::string& caption, float y, float low, float high,
                         void (SettingsPanel::*operation)()) {
        Text& text = m_engine.CreateObject(name + "Text", &m_parent).AddComponent<Text>();
        text.text = caption;
        // The caption covers x from -610 to -50 and the slider 0 to 600. With the caption aligned
        // right, its text ends 50 from the slider whatever its length in the chosen language.
        text.rect = Centred(-330, y, 560, 60);
        text.fontSize = 38;
        text.alignment = Text::Align::Right;
        Slider& slider = m_engine.CreateObject(name, &m_parent).AddComponent<Slider>();
        slider.rect = Centred(300, y, 600, 44);
        slider.minValue = low;
        slider.maxValue = high;
        slider.interactable = true;
        auto call = Call(operation);
        // The new value is dropped because the operations take no argument; the panel has to read
        // it from the slider, which is why Build stores each slider in a field. One operation can
        // so serve several sliders, as VolumesChanged does.
        slider.onValueChanged = [call](float) { call(); };
        return slider;
    }

  private:
    // Wraps a method of the panel as a callback. The Ref and the method pointer are captured by
    // value, since both the parameter and this Maker are gone by the time a widget calls.
    std::function<void()> Call(void (SettingsPanel::*operation)()) {
        Ref<SettingsPanel> self(m_settings);
        return [self, operation] {
            if (self)
                (self.get()->*operation)();
        };
    }

    Engine& m_engine;
    Transform& m_parent;
    SettingsPanel& m_settings;
};

// The component sits on the root while only the backdrop below it is switched off, so hiding the
// screen leaves the component's own object active.
KeyBindingsPanel& BuildKeysPanel(Engine& engine, Transform& parent) {
    SceneObject& root = engine.CreateObject("KeyBindingsPanel", &parent);
    KeyBindingsPanel& keys = root.AddComponent<KeyBindingsPanel>();
    Image& panel = engine.CreateObject("KeyBindingsBackdrop", &root.transform()).AddComponent<Image>();
    panel.fullScreen = true;
    panel.color = kBackdropColor;
    Transform& inside = AddContent(engine, panel.transform(), "KeyBindingsContent");
    Text& title = engine.CreateObject("KeyBindingsTitle", &inside).AddComponent<Text>();
    title.text = Texts::Get("settings.keys");
    title.rect = Centred(0, -440, 800, 100);
    title.fontSize = 72;
    Text& prompt = engine.CreateObject("KeyBindingsPrompt", &inside).AddComponent<Text>();
    prompt.rect = Centred(0, -345, 1300, 70);
    prompt.fontSize = 40;
    keys.prompt = prompt;
    Ref<KeyBindingsPanel> self(keys);
    // The keys in two columns of four, the pad's buttons under them in two rows of three.
    for (int a = 0; a < KeyBindings::ActionCount; ++a) {
        Button& row =
            engine.CreateObject(std::string("KeyButton") + std::to_string(a), &inside).AddComponent<Button>();
        // Action 5, for example, goes to the right column, second row: x = 320, y = -250 + 95 =
        // -155. There is room for eight: a ninth (a = 8) would get the right column's first row
        // again and cover action 4.
        row.rect = Centred(a < 4 ? -320.f : 320.f, -250.f + 95.f * static_cast<float>(a % 4), 600, 82);
        row.color = kToggleColor;
        row.fontSize = 36;
        // The index is captured by value, so each row keeps its own action after the loop has
        // moved on.
        row.onClick = [self, a] {
            if (self)
                self->Rebind(a);
        };
        keys.rows[a] = row;
    }
    Text& padTitle = engine.CreateObject("PadBindingsTitle", &inside).AddComponent<Text>();
    padTitle.text = Texts::Get("keys.pad");
    padTitle.rect = Centred(0, 120, 800, 60);
    padTitle.fontSize = 44;
    for (int a = 0; a < PadBindings::ActionCount; ++a) {
        Button& row =
            engine.CreateObject(std::string("PadButton") + std::to_string(a), &inside).AddComponent<Button>();
        // Columns lie at x = -430, 0 and 430, so buttons 400 wide leave 30 between them. Action 4
        // gets the middle of the second row, at y = 295; a seventh action would land on top of
        // action 3.
        row.rect = Centred(-430.f + 430.f * static_cast<float>(a % 3), a < 3 ? 200.f : 295.f, 400, 82);
        row.color = kToggleColor;
        row.fontSize = 36;
        row.onClick = [self, a] {
            if (self)
                self->RebindPad(a);
        };
        keys.padRows[a] = row;
    }
    Button& back = engine.CreateObject("CloseKeyBindingsButton", &inside).AddComponent<Button>();
    back.label = Texts::Get("common.back");
    back.rect = Centred(0, 420, 400, 90);
    back.color = kPlainColor;
    back.fontSize = 34;
    back.cancel = true;
    back.onClick = [self] {
        if (self)
            self->Close();
    };
    // The whole screen hangs below the backdrop, so switching this one object shows or hides all
    // of it.
    keys.panel = panel;
    panel.gameObject().SetActive(false);
    return keys;
}

} // namespace

// The panel component goes on the root, which stays active, and only the backdrop is hidden at the
// end. The caller gets the component and can hand it to BindOpenButton.
SettingsPanel& SettingsPanelBuilder::Build(Engine& engine) {
    SceneObject& root = engine.CreateObject("SettingsPanel");
    SettingsPanel& settings = root.AddComponent<SettingsPanel>();
    Image& panel = engine.CreateObject("SettingsBackdrop", &root.transform()).AddComponent<Image>();
    panel.fullScreen = true;
    panel.color = kBackdropColor;
    Transform& inside = AddContent(engine, panel.transform(), "SettingsContent");
    Text& title = engine.CreateObject("SettingsTitle", &inside).AddComponent<Text>();
    title.text = Texts::Get("common.settings");
    // The top and bottom rows set the limits: the title starts at -505 - 35 = -540 and the last
    // buttons end at 496 + 40 = 536, within the 540 either side of the centre that 1080 rows give.
    // A further row needs the others moved closer.
    title.rect = Centred(0, -505, 800, 70);
    title.fontSize = 64;

    // Slider rows lie 72 reference pixels apart, a thumb's height on a phone held sideways; rows of
    // buttons (80 high) 84 apart; the whole fits the reference screen's 1080 rows.
    Maker make(engine, inside, settings);
    settings.masterVolume = make.AddSliderRow("MasterVolume", Texts::Get("settings.masterVolume"), -440, 0, 1,
                                              &SettingsPanel::VolumesChanged);
    settings.engineVolume = make.AddSliderRow("EngineVolume", Texts::Get("settings.engineVolume"), -368, 0, 1,
                                              &SettingsPanel::VolumesChanged);
    settings.effectsVolume = make.AddSliderRow("EffectsVolume", Texts::Get("settings.effectsVolume"), -296, 0,
                                               1, &SettingsPanel::VolumesChanged);
    settings.musicVolume = make.AddSliderRow("MusicVolume", Texts::Get("settings.musicVolume"), -224, 0, 1,
                                             &SettingsPanel::VolumesChanged);
    settings.ambienceVolume = make.AddSliderRow("AmbienceVolume", Texts::Get("settings.ambienceVolume"), -152,
                                                0, 1, &SettingsPanel::VolumesChanged);
    // Buttons 600 wide at x = -320 and 320 leave a gap of 40 in the middle. The first row's top
    // edge is at -70 - 40 = -110, clear of the last volume caption, which ends at -152 + 30 =
    // -122.
    settings.mute = make.AddButton("MuteButton", "", Centred(-320, -70, 600, 80), kToggleColor,
                                   &SettingsPanel::ToggleMute);
    settings.frameTimeOverlay = make.AddButton("FrameTimeButton", "", Centred(320, -70, 600, 80),
                                               kToggleColor, &SettingsPanel::ToggleFrameTimeOverlay);
    settings.fullScreen = make.AddButton("FullScreenButton", "", Centred(-320, 14, 600, 80), kToggleColor,
                                         &SettingsPanel::ToggleFullScreen);
    settings.verticalSync = make.AddButton("VerticalSyncButton", "", Centred(320, 14, 600, 80), kToggleColor,
                                           &SettingsPanel::ToggleVerticalSync);
    settings.quality = make.AddButton("QualityButton", "", Centred(-320, 98, 600, 80), kToggleColor,
                                      &SettingsPanel::NextQuality);
    settings.language = make.AddButton("LanguageButton", "", Centred(320, 98, 600, 80), kToggleColor,
                                       &SettingsPanel::NextLanguage);
    // The ends of this slider and the next come from GameSettings, so a changed limit there
    // reaches the screen without an edit here.
    settings.renderScale = make.AddSliderRow("RenderScale", Texts::Get("settings.renderScale"), 174,
                                             GameSettings::kMinRenderScale, GameSettings::kMaxRenderScale,
                                             &SettingsPanel::RenderScaleChanged);
    settings.steeringSensitivity = make.AddSliderRow(
        "SteeringSensitivity", Texts::Get("settings.steeringSensitivity"), 246, GameSettings::kMinSensitivity,
        GameSettings::kMaxSensitivity, &SettingsPanel::SensitivityChanged);
    settings.startCamera = make.AddButton("StartCameraButton", "", Centred(-320, 326, 600, 80), kToggleColor,
                                          &SettingsPanel::NextStartCamera);
    settings.snakeGhost = make.AddButton("SnakeGhostButton", "", Centred(320, 326, 600, 80), kToggleColor,
                                         &SettingsPanel::ToggleSnakeGhost);
    settings.padRumble = make.AddButton("PadRumbleButton", "", Centred(-320, 410, 600, 80), kToggleColor,
                                        &SettingsPanel::TogglePadRumble);
    // No field is kept for this button, as nothing has to change on it after it is built.
    make.AddButton("ResetSettingsButton", Texts::Get("settings.reset"), Centred(-250, 496, 400, 80),
                   kResetColor, &SettingsPanel::ResetToDefaults);
    Button& back = make.AddButton("CloseSettingsButton", Texts::Get("common.back"),
                                  Centred(250, 496, 400, 80), kPlainColor, &SettingsPanel::Close);
    back.cancel = true;
    settings.panel = panel;
    panel.gameObject().SetActive(false);

    // Made by hand because Maker can only bind methods of SettingsPanel, and this button opens
    // another panel. It takes the free place to the right of the rumble button.
    Button& openKeys = engine.CreateObject("KeyBindingsButton", &inside).AddComponent<Button>();
    openKeys.label = Texts::Get("settings.keys");
    openKeys.rect = Centred(320, 410, 600, 80); // straight below the sliders, where Down goes
    openKeys.color = kToggleColor;
    openKeys.fontSize = 34;
    // The keys' own screen, drawn over the settings.
    KeyBindingsPanel& keys = BuildKeysPanel(engine, root.transform());
    Ref<KeyBindingsPanel> keysRef(keys);
    openKeys.onClick = [keysRef] {
        if (keysRef)
            keysRef->Open();
    };
    return settings;
}

// Assigns the button's click handler, so whatever it did before is replaced. The button may
// outlive the panel; a press then does nothing.
void SettingsPanelBuilder::BindOpenButton(Button& button, SettingsPanel& settings) {
    Ref<SettingsPanel> self(settings);
    button.onClick = [self] {
        if (self)
            self->Open();
    };
}

} // namespace kerbside
