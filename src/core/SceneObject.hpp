#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Component.hpp"
#include "core/Object.hpp"
#include "core/Transform.hpp"

namespace kerbside {

class Engine;

// An object of the scene: a name, a tag, a physics layer, an active flag, a transform and
// components. Created and owned by the Engine; destroyed at the end of the frame it is asked to.
class SceneObject : public Object {
  public:
    std::string name;
    // Objects are indexed by tag (Engine::FindObjectsWithTag): the index follows every write.
    WatchedField<std::string, SceneObject> tag{this, "Untagged"};
    WatchedField<int, SceneObject> layer{this, 0};
    // Never moves after the scene is built: the renderer may batch it with its neighbours.
    bool isStatic = false;

    SceneObject(Engine& engine, std::string objectName);
    ~SceneObject() override;

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Engine& engine() const { return *m_engine; }

    bool activeSelf() const { return m_active; }
    // Kept up to date when this object or a parent is shown, hidden or re-parented, so asking is free.
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Hiding stops every timed sequence of this object and of its children for good.
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    bool isDestroyPending() const { return m_destroyPending; }

    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class T> T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }

    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                found.push_back(t);
        return found;
    }

    template <class T> T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy())
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (Transform* child : m_transform.children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }

    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // The same into a list the caller keeps, so that looking again allocates nothing.
    template <class T> void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive) {
        found.clear();
        CollectInChildren(found, includeInactive);
    }

    template <class T> T* GetComponentInParent() {
        for (Transform* t = &m_transform; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>())
                return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

  private:
    friend class Engine;

    friend class Transform;
    template <class, class> friend class WatchedField;

    void OnWatchedFieldWritten(const WatchedField<int, SceneObject>&) { TellComponentsStateChanged(); }
    void OnWatchedFieldWritten(const WatchedField<std::string, SceneObject>&);
    void TellComponentsStateChanged();
    void Attach(std::unique_ptr<Component> component);
    void StopSequencesInHierarchy();
    // Recomputes the cached activity of this object and its children after a show, hide or move.
    void RefreshActiveInHierarchy();

    template <class T> void CollectInChildren(std::vector<T*>& found, bool includeInactive) {
        if (!includeInactive && !m_active)
            return;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                found.push_back(t);
        for (Transform* child : m_transform.children())
            child->gameObject().CollectInChildren(found, includeInactive);
    }

    Engine* m_engine;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_active = true;
    bool m_activeInHierarchy = true;
    bool m_destroyPending = false;
    std::uint64_t m_serial = 0; // creation order, for the tag index
    std::string m_indexedTag;   // the tag the engine's index holds this object under
};

} // namespace kerbside

namespace kerbside {
template <class T> T* Component::GetComponent() const {
    return m_object->GetComponent<T>();
}
} // namespace kerbside
