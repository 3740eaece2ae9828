#include "core/SceneObject.hpp"

#include "core/Engine.hpp"

namespace kerbside {

SceneObject::SceneObject(Engine& engine, std::string objectName)
    : name(std::move(objectName)), m_engine(&engine), m_transform(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const Transform* t = &m_transform; t; t = t->parent())
        if (!t->gameObject().m_active) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (active == m_active) return;
    m_active = active;
    if (!active) StopSequencesInHierarchy();
}

void SceneObject::StopSequencesInHierarchy() {
    for (auto& c : m_components) m_engine->StopSequences(*c, true);
    for (Transform* child : m_transform.children()) child->gameObject().StopSequencesInHierarchy();
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->m_object = this;
    Component& c = *component;
    m_components.push_back(std::move(component));
    m_engine->RegisterComponent(c);
}

} // namespace kerbside
