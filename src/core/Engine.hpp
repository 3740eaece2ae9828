#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ComponentList.hpp"
#include "core/PhysicsSystem.hpp"
#include "core/Ref.hpp"
#include "core/SceneObject.hpp"
#include "core/TimedSequence.hpp"

namespace kerbside {

// The runtime: owns the scene objects of the loaded scene, runs the frame loop (docs/frame-order.md),
// the timed sequences, destroys at the end of the frame and loads scenes by index.
class Engine {
  public:
    using SceneBuilder = std::function<void(Engine&)>;
    static constexpr int kMaxFixedStepsPerFrame = 5;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the game runs in (the most recently created one that is still alive).
    static Engine& Current();
    static bool HasCurrent();

    // --- objects
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    SceneObject* Find(const std::string& name) const;
    SceneObject* FindWithTag(const std::string& tag) const;
    std::vector<SceneObject*> FindObjectsWithTag(const std::string& tag) const;
    // Every object with the tag, in creation order, hidden and destroyed ones too; no copy is made.
    const std::vector<SceneObject*>& TaggedObjects(const std::string& tag) const;
    template <class T> std::vector<T*> FindComponents(bool includeInactive = false) const;
    template <class T> T* FindComponent(bool includeInactive = false) const;
    // Whether any component of type T that is not being destroyed passes `test`; copies nothing.
    template <class T, class Test> bool AnyComponent(Test test) const;
    // Calls `visit` with every component of the type, as FindComponents lists them, allocating nothing.
    template <class T, class Visit> void ForEachComponent(Visit visit, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return m_objects; }
    // Goes up whenever a component is added to or taken from any engine: what was found among
    // the components stays true while it stands still.
    static std::uint64_t componentsChanged() { return s_componentsChanged; }
    // How many objects have been made so far.
    std::uint64_t createdObjects() const { return m_nextObjectSerial - 1; }
    // How many timed sequences have been started so far.
    std::uint64_t startedSequences() const { return m_nextSequenceId - 1; }
    void Destroy(Object* object);

    // While building (a scene or a template), Awake is held back until the whole tree exists, so
    // that every field the builder sets is in place when Awake runs.
    void BeginBuild() { ++m_buildDepth; }
    void EndBuild();

    // --- frame loop
    // One frame of the game, in the order docs/frame-order.md gives. Nothing is drawn inside it:
    // the window draws after it returns, after the frame's destroys and any scene load.
    void Frame(double frameSeconds);
    std::uint64_t physicsSteps() const { return m_physicsSteps; }
    void SetPhysics(std::unique_ptr<PhysicsSystem> physics) { m_physics = std::move(physics); }
    PhysicsSystem* physics() const { return m_physics.get(); }
    void DispatchOnGUI();

    // --- scenes
    static void RegisterScene(int index, SceneBuilder builder);
    static bool SceneExists(int index);
    static void ClearSceneRegistry();
    // Takes effect at the end of the frame. Returns false (and logs) for an unknown index.
    bool RequestSceneLoad(int index);
    // Loads at once (start-up and tests).
    void LoadSceneNow(int index);
    int activeSceneIndex() const { return m_sceneIndex; }
    void SetSceneLoadedHook(std::function<void(int)> hook) { m_sceneLoadedHook = std::move(hook); }

    // --- timed sequences (used by Component)
    std::uint64_t StartSequence(Component& owner, TimedSequence sequence, bool isInvoke = false);
    void StopSequences(Component& owner, bool includeInvokes);
    void StopSequence(std::uint64_t id);
    void StopInvokes(Component& owner);
    int SequenceCount(const Component& owner) const;

    // --- used by SceneObject
    void RegisterComponent(Component& component);
    // The object's tag was written: it moves to its new place in the tag index.
    void Retag(SceneObject& object);

    // The components a pass of the frame loop still walks (for tests and benchmarks).
    std::size_t ListedComponents(ComponentList::Id list) {
        CompactListsIfIdle();
        return Lists()[list]->liveCount();
    }

  private:
    struct SequenceRecord {
        TimedSequence::Handle handle;
        Component* owner;
        std::uint64_t id;
        bool isInvoke;
        bool cancelled = false;
        bool running = false;
    };

    template <class T> const std::vector<T*>& ComponentsOfType() const;
    // Goes up whenever a component is added to or taken from any engine.
    static inline std::uint64_t s_componentsChanged = 0;

    void AdvanceClocks(double frameSeconds);
    void StartPendingComponents();
    void RunFixedSteps();
    // Calls the hook of every started, enabled, active component on the list, and drops from the
    // list those whose hook turns out not to be overridden.
    template <class Hook> void RunHook(ComponentList& list, std::uint8_t idleBit, Hook hook);
    void CompactListsIfIdle();
    std::array<ComponentList*, ComponentList::kCount> Lists() {
        return {&m_components, &m_pendingStart, &m_fixedUpdates, &m_updates, &m_lateUpdates, &m_guis};
    }
    void ResumeSequences();
    void Resume(SequenceRecord& record);
    bool WaitIsOver(const SequenceWait& wait) const;
    void CompactSequences();
    void FlushDestroys();
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void DestroyAllObjects();
    void MarkObjectForDestroy(SceneObject& object);
    void AwakeNow(Component& component);
    void Unindex(SceneObject& object);

    std::vector<std::unique_ptr<SceneObject>> m_objects;
    ComponentList m_components{ComponentList::kAll};
    ComponentList m_pendingStart{ComponentList::kPendingStart};
    ComponentList m_fixedUpdates{ComponentList::kFixedUpdate};
    ComponentList m_updates{ComponentList::kUpdate};
    ComponentList m_lateUpdates{ComponentList::kLateUpdate};
    ComponentList m_guis{ComponentList::kOnGUI};
    int m_hookPassDepth = 0;
    std::vector<Component*> m_pendingAwake;
    std::unordered_map<std::string, std::vector<SceneObject*>> m_tagged; // each in creation order
    std::uint64_t m_nextObjectSerial = 1;
    std::uint64_t m_nextComponentSerial = 1;
    std::vector<Component*> m_startedThisPass;
    std::vector<Ref<SceneObject>> m_destroyObjects;
    std::vector<Ref<Component>> m_destroyComponents;
    std::vector<Ref<SceneObject>> m_flushingObjects;
    std::vector<Ref<Component>> m_flushingComponents;
    std::vector<std::unique_ptr<SequenceRecord>> m_sequences;
    std::unique_ptr<PhysicsSystem> m_physics;
    std::function<void(int)> m_sceneLoadedHook;
    std::uint64_t m_nextSequenceId = 1;
    std::uint64_t m_physicsSteps = 0;
    double m_fixedAccumulator = 0;
    double m_scaledFrameSeconds = 0;
    int m_buildDepth = 0;
    int m_sceneIndex = -1;
    int m_pendingScene = -1;
    bool m_resumingSequences = false;
    Engine* m_previous = nullptr;
};

template <class T> const std::vector<T*>& Engine::ComponentsOfType() const {
    // Kept per type until a component anywhere comes or goes, so that a search made every frame
    // casts each component once per change, not once per search.
    thread_local struct {
        const Engine* engine = nullptr;
        std::uint64_t seen = 0;
        std::vector<T*> found;
    } cache;
    if (cache.engine != this || cache.seen != s_componentsChanged) {
        cache.engine = this;
        cache.seen = s_componentsChanged;
        cache.found.clear();
        for (Component* c : m_components.items())
            if (auto* t = c ? dynamic_cast<T*>(c) : nullptr)
                cache.found.push_back(t);
    }
    return cache.found;
}

template <class T> std::vector<T*> Engine::FindComponents(bool includeInactive) const {
    std::vector<T*> found;
    ForEachComponent<T>([&found](T& t) { found.push_back(&t); }, includeInactive);
    return found;
}

template <class T, class Test> bool Engine::AnyComponent(Test test) const {
    for (T* t : ComponentsOfType<T>())
        if (!t->isDestroyPending() && test(static_cast<const T&>(*t)))
            return true;
    return false;
}

template <class T, class Visit> void Engine::ForEachComponent(Visit visit, bool includeInactive) const {
    for (T* t : ComponentsOfType<T>()) {
        const Component& c = *t;
        if (c.isDestroyPending())
            continue;
        if (!includeInactive && !c.gameObject().activeInHierarchy())
            continue;
        visit(*t);
    }
}

template <class T> T* Engine::FindComponent(bool includeInactive) const {
    for (T* t : ComponentsOfType<T>()) {
        const Component& c = *t;
        if (c.isDestroyPending())
            continue;
        if (!includeInactive && !c.gameObject().activeInHierarchy())
            continue;
        return t;
    }
    return nullptr;
}

} // namespace kerbside
