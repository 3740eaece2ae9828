/*
 * Looks a target up by name only while the reference is empty, so one already set is never
 * replaced.
 */
#include "car/CameraTargetFinder.hpp"

#include "core/Engine.hpp"

namespace kerbside {

void CameraTargetFinder::Refresh(Ref<SceneObject>& target, bool findByName, const std::string& objectName) {
    if (target || !findByName || !Engine::HasCurrent())
        return;
    target = Engine::Current().Find(objectName);
}

} // namespace kerbside
