#pragma once

namespace kerbside {

class Engine;
class Menu;

// Scene 0, the main menu: the first view (play, exit), the city choice with its notice, and the
// panel of other modes with one button per snake scene.
class MenuSceneBuilder {
  public:
    static constexpr int kFirstSnakeScene = 3;
    static constexpr int kLastSnakeScene = 7;

    static Menu& Build(Engine& engine);
};

} // namespace kerbside
