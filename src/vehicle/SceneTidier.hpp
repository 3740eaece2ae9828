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
    static std::vector<Ref<SceneObject>> Gather(SceneObject& holder, const std::string& tag);
};

} // namespace kerbside
