/*
 * Builds a stored object into the current engine, between BeginBuild and EndBuild.
 */
#include "core/Template.hpp"

#include "core/Engine.hpp"
#include "core/Log.hpp"

namespace kerbside {

SceneObject* Template::Instantiate() const {
    if (!m_builder) {
        Log::Line("an empty template was instantiated");
        return nullptr;
    }
    Engine& engine = Engine::Current();
    engine.BeginBuild();
    SceneObject& root = engine.CreateObject(m_name + "(Clone)");
    // The root is posed first, so the builder can rely on its pose.
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    m_builder(root);
    engine.EndBuild();
    return &root;
}

} // namespace kerbside
