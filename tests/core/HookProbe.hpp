#pragma once

#include "core/Component.hpp"
#include "core/SceneObject.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kerbside {

// A component that writes "label.Hook" into a shared journal for every lifecycle hook it gets,
// and can act inside any of them, so a test sees the order of calls and can act at an exact
// moment of the frame.
class HookProbe : public Component {
  public:
    static constexpr FrameHooks kFrameHooks =
        FrameHooks::kFixedUpdate | FrameHooks::kUpdate | FrameHooks::kLateUpdate | FrameHooks::kOnGUI;
    using Action = std::function<void(HookProbe&)>;

    HookProbe(std::string label, std::vector<std::string>& journal, Action awakeAction = {})
        : onAwake(std::move(awakeAction)), m_label(std::move(label)), m_journal(&journal) {}

    Action onAwake, onStart, onFixedUpdate, onUpdate, onLateUpdate, onGUI, onDestroy;
    // A field a scene builder fills in after adding the component.
    int setting = 0;

    void Awake() override { Note("Awake", onAwake); }
    void Start() override { Note("Start", onStart); }
    void FixedUpdate() override { Note("FixedUpdate", onFixedUpdate); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
    void OnGUI() override { Note("OnGUI", onGUI); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

    const std::string& label() const { return m_label; }
    void Write(const std::string& line) { m_journal->push_back(line); }

  private:
    void Note(const char* hook, const Action& action) {
        m_journal->push_back(m_label + "." + hook);
        if (action)
            action(*this);
    }

    std::string m_label;
    std::vector<std::string>* m_journal;
};

} // namespace kerbside
