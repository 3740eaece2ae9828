#pragma once

#include <string>

#include "core/Ref.hpp"

namespace kerbside {

class SceneObject;

// How the follow cameras pick up their target: while it is empty and finding by name is on,
// the scene object of that name becomes the target (none while there is no such object).
class CameraTargetFinder {
  public:
    static void Refresh(Ref<SceneObject>& target, bool findByName, const std::string& objectName);
};

} // namespace kerbside
