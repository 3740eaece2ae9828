#pragma once

#include "core/Button.hpp"
#include "core/Component.hpp"
#include "core/Image.hpp"
#include "core/Ref.hpp"
#include "core/Text.hpp"
#include "services/KeyBindings.hpp"

namespace kerbside {

// The keys of the settings screen: one button per action shows its key; pressing it asks for a new
// one ("press a key", Esc to keep the old), which the window catches. A key another action or the
// menus already use is refused, and the prompt says so.
class KeyBindingsPanel : public Component {
  public:
    Ref<Image> panel;
    Ref<Button> rows[KeyBindings::ActionCount];
    Ref<Text> prompt;

    void Open();
    void Close();
    void Rebind(int action);
    void Update() override;

  private:
    // What the labels show, so they are written again only when it changes.
    struct Shown {
        int awaiting = KeyBindings::kNoAction;
        bool refused = false;
        int keys[KeyBindings::ActionCount] = {};
        bool operator==(const Shown&) const = default;
    };
    void WriteLabels(const KeyBindings& keys);

    Shown m_shown;
    bool m_written = false;
};

} // namespace kerbside
