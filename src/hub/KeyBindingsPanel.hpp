#pragma once

#include "core/Button.hpp"
#include "core/Component.hpp"
#include "core/Image.hpp"
#include "core/Ref.hpp"
#include "core/Text.hpp"
#include "services/KeyBindings.hpp"
#include "services/PadBindings.hpp"

namespace kerbside {

// The keys and gamepad buttons of the settings screen: one button per action shows its key (or pad
// button); pressing it asks for a new one ("press a key", Esc — or B on the pad — keeps the old),
// which the window catches. One another action or the menus already use is refused, and the prompt
// says so.
class KeyBindingsPanel : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    Ref<Image> panel;
    Ref<Button> rows[KeyBindings::ActionCount];
    Ref<Button> padRows[PadBindings::ActionCount];
    Ref<Text> prompt;

    void Open();
    void Close();
    void Rebind(int action);
    void RebindPad(int action);
    void Update() override;

  private:
    // What the labels show, so they are written again only when it changes.
    struct Shown {
        int awaiting = KeyBindings::kNoAction;
        bool refused = false;
        int keys[KeyBindings::ActionCount] = {};
        int padAwaiting = PadBindings::kNoAction;
        bool padRefused = false;
        int controls[PadBindings::ActionCount] = {};
        // The pad's glyphs change with the pad in use.
        std::string padNames;
        bool operator==(const Shown&) const = default;
    };
    void WriteLabels(const KeyBindings& keys, const PadBindings& pad);
    std::string PromptText(const KeyBindings& keys, const PadBindings& pad) const;

    Shown m_shown;
    bool m_written = false;
};

} // namespace kerbside
