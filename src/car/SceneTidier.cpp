#include "car/SceneTidier.hpp"

#include "core/Engine.hpp"

namespace kerbside {

void SceneTidier::Gather(SceneObject& holder, const std::string& tag, std::vector<Ref<SceneObject>>& found) {
    found.clear();
    // Who is gathered is settled before anything moves: hanging one under the holder may hide another.
    for (SceneObject* object : holder.engine().TaggedObjects(tag))
        if (!object->isDestroyPending() && object->activeInHierarchy())
            found.emplace_back(object);
    for (const Ref<SceneObject>& ref : found) {
        Transform& t = ref->transform();
        if (ref.get() == &holder || holder.transform().IsBelow(t))
            continue;
        t.SetParent(&holder.transform(), true);
    }
}

} // namespace kerbside
