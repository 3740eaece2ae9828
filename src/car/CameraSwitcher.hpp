#pragma once

#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/Ref.hpp"

namespace kerbside {

class Button;

// Switches the car's views: each view is a scene object whose components (the follow behaviour
// and its Camera) are switched on together while every other view's are switched off. The key C,
// the gamepad (input button "NextCamera") and the HUD button "Камера" go to the next view.
class CameraSwitcher : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    static constexpr const char* kNextCameraButton = "NextCamera";

    std::vector<Ref<SceneObject>> cameras;

    // Shows the view chosen so far (the player's start camera unless Select was called before).
    void Start() override;
    void Update() override;

    // Shows view `index` (wrapped into range) and hides the others.
    void Select(int index);
    void Next() { Select(m_current + 1); }
    int current() const { return m_current; }
    // Makes the HUD button go to the next view.
    void BindButton(Button& button);

  private:
    void Show(SceneObject& view, bool shown);

    int m_current = 0;
    bool m_chosen = false;
};

} // namespace kerbside
