/*
 * Finds tagged objects and hangs them under one holder without moving them in the world.
 */
#include "vehicle/SceneTidier.hpp"

#include "core/Engine.hpp"

namespace kerbside {

std::vector<Ref<SceneObject>> SceneTidier::Gather(SceneObject& holder, const std::string& tag) {
    std::vector<Ref<SceneObject>> found;
    for (SceneObject* object : holder.engine().FindObjectsWithTag(tag)) {
        // Recorded before the check below, so the result also lists the holder and its ancestors
        // when they carry the tag.
        found.emplace_back(object);
        Transform& t = object->transform();
        if (object == &holder || holder.transform().IsBelow(t))
            continue;
        t.SetParent(&holder.transform(), true);
    }
    return found;
}

} // namespace kerbside
