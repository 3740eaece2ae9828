#pragma once

namespace kerbside {

// Scenes by index: 0 the menu, 1 and 2 the city, 3 and on the snake scenes.
class SceneManager {
  public:
    // Loads the scene at the end of this frame; an index without a scene is logged and ignored.
    static bool LoadScene(int index);
    static int GetActiveSceneIndex();
};

} // namespace kerbside
