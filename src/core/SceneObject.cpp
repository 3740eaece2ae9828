/*
 * Keeps each object's cached activity in step with its own flag and its parents', and tells
 * components and the engine about changes. Activity flows downwards: a change is stored on the
 * object, announced to its components, then worked out again for each child.
 */
#include "core/SceneObject.hpp"

#include "core/Engine.hpp"

namespace kerbside {

SceneObject::SceneObject(Engine& engine, std::string objectName)
    : name(std::move(objectName)), m_engine(&engine), m_transform(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    RefreshActiveInHierarchy();
    // Runs even when a parent had already hidden this object and the cached activity did not
    // change.
    if (!active)
        StopSequencesInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
    const Transform* parent = m_transform.parent();
    bool now = m_active && (!parent || parent->gameObject().m_activeInHierarchy);
    // Children depend on this object only through the cached flag, so an unchanged flag ends the
    // walk here.
    if (now == m_activeInHierarchy)
        return;
    // Must be stored before the children are visited, because each reads it from its parent.
    m_activeInHierarchy = now;
    TellComponentsStateChanged();
    for (Transform* child : m_transform.children())
        child->gameObject().RefreshActiveInHierarchy();
}

// The tag is the only watched string, so the argument's type alone marks this as a tag write.
void SceneObject::OnWatchedFieldWritten(const WatchedField<std::string, SceneObject>&) {
    m_engine->Retag(*this);
}

void SceneObject::TellComponentsStateChanged() {
    for (auto& c : m_components)
        c->OnStateChanged();
}

void SceneObject::StopSequencesInHierarchy() {
    for (auto& c : m_components)
        m_engine->StopSequences(*c, true);
    for (Transform* child : m_transform.children())
        child->gameObject().StopSequencesInHierarchy();
}

void SceneObject::Attach(std::unique_ptr<Component> component, FrameHooks hooks) {
    component->m_object = this;
    component->m_frameHooks = hooks;
    Component& c = *component;
    m_components.push_back(std::move(component));
    m_engine->RegisterComponent(c);
}

} // namespace kerbside
