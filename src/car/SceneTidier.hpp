#pragma once

#include <string>
#include <vector>

#include "core/Ref.hpp"

namespace kerbside {

class SceneObject;

// What both scene tidiers do every frame: find every active object with a tag and hang it under
// one holder, keeping where it is in the world. The holder itself and the objects above it are
// left where they are (an object cannot hang below itself).
class SceneTidier {
  public:
    // Refills `found` with every active object with the tag (its storage is reused frame to frame).
    static void Gather(SceneObject& holder, const std::string& tag, std::vector<Ref<SceneObject>>& found);
};

} // namespace kerbside
