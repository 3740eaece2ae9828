#pragma once

namespace kerbside {

class Button;
class Engine;
class SettingsPanel;

// Builds the settings screen (hidden) over everything built before it, and the buttons that open it.
class SettingsPanelBuilder {
  public:
    static SettingsPanel& Build(Engine& engine);
    // Makes `button` open the settings screen.
    static void BindOpenButton(Button& button, SettingsPanel& settings);
};

} // namespace kerbside
