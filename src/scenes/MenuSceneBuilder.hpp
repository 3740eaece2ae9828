#pragma once

#include "core/Widget.hpp"
#include "hub/SceneNumbers.hpp"

namespace kerbside {

class Engine;
class Menu;

// Scene 0, the main menu over a slow flight round the city: the first view (play, exit), the
// city choice with its notice and a way back, and the panel of other modes with one button and
// one line of description per snake scene. Esc steps back a view.
class MenuSceneBuilder {
  public:
    static constexpr int kFirstSnakeScene = SceneNumbers::kFirstSnake;
    static constexpr int kLastSnakeScene = SceneNumbers::kLastSnake;
    // The title at the top and the panel of other modes below it.
    static constexpr RectLayout kTitleRect{0.5f, 0, 0, 150, 1400, 130};
    static constexpr RectLayout kPanelRect{0.5f, 0.5f, 0, 60, 1500, 720};

    static Menu& Build(Engine& engine);
};

} // namespace kerbside
