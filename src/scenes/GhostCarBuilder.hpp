#pragma once

namespace kerbside {

class Engine;
class SceneObject;

// The ghost of a best run: the taxi's outline in see-through pale blue, with no body, collider or
// sound, so it can be driven through and changes nothing in the world.
class GhostCarBuilder {
  public:
    static constexpr float kOpacity = 0.38f;
    static constexpr const char* kName = "SnakeGhost";

    static SceneObject& Build(Engine& engine);
};

} // namespace kerbside
