#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "core/ComponentList.hpp"
#include "core/FrameHooks.hpp"
#include "core/Object.hpp"
#include "core/TimedSequence.hpp"
#include "core/WatchedField.hpp"

namespace kerbside {

class SceneObject;
class Transform;
class Collider;
struct Collision;

// A piece of behaviour on a scene object. The engine calls the hooks at fixed moments of the frame
// (see docs/frame-order.md); every hook does nothing unless overridden.
class Component : public Object {
  public:
    WatchedField<bool, Component> enabled{this, true};

    ~Component() override;

    SceneObject& gameObject() const { return *m_object; }
    Transform& transform() const;
    bool isActiveAndEnabled() const;
    bool isDestroyPending() const { return m_destroyPending; }

    // A class that overrides FixedUpdate, Update, LateUpdate or OnGUI names them in its own
    // kFrameHooks (see FrameHooks); the engine calls only the hooks named there.
    static constexpr FrameHooks kFrameHooks = FrameHooks::kNone;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnDestroy() {}
    virtual void OnGUI() {}
    FrameHooks frameHooks() const { return m_frameHooks; }

    // Runs the sequence's first step at once, up to its first wait, then resumes it from the frame
    // loop. It dies with this component and stops for good when the object is hidden.
    std::uint64_t StartSequence(TimedSequence sequence);
    // Lets each running step go on to its next wait, then ends it.
    void StopAllSequences();
    void StopSequence(std::uint64_t id);
    int runningSequenceCount() const;
    // Calls `call` after `firstDelay` seconds, then every `rate` seconds (scaled time).
    void InvokeRepeating(std::function<void()> call, float firstDelay, float rate);
    void Invoke(std::function<void()> call, float delay);
    void CancelInvoke();

    template <class T> T* GetComponent() const;

    // What the component is to the physics: the step tells bodies and colliders apart by this
    // rather than by a dynamic_cast on every component it walks past.
    enum class PhysicsPart : std::uint8_t { kNone, kBody, kCollider };
    PhysicsPart physicsPart() const { return m_physicsPart; }

  protected:
    void SetPhysicsPart(PhysicsPart part) { m_physicsPart = part; }

    // Told when something that decides what this component takes part in changed: its enabled flag
    // or another watched field, its object's activity or layer, or a destroy mark. Colliders re-sync.
    virtual void OnStateChanged() {}

  private:
    friend class SceneObject;
    friend class Engine;
    friend class ComponentList;
    template <class, class> friend class WatchedField;

    template <class Field> void OnWatchedFieldWritten(const Field&) { OnStateChanged(); }

    static constexpr std::uint32_t kNoSlot = UINT32_MAX;

    SceneObject* m_object = nullptr;
    FrameHooks m_frameHooks;
    PhysicsPart m_physicsPart = PhysicsPart::kNone;
    std::array<std::uint32_t, ComponentList::kCount> m_listSlots = MakeNoSlots();

    static constexpr std::array<std::uint32_t, ComponentList::kCount> MakeNoSlots() {
        std::array<std::uint32_t, ComponentList::kCount> slots{};
        slots.fill(kNoSlot);
        return slots;
    }
    std::uint64_t m_creationSerial = 0;
    bool m_awoken = false;
    bool m_started = false;
    bool m_destroyPending = false;
};

} // namespace kerbside

// Scene objects and components are used together; the template bodies that need both live there.
#include "core/SceneObject.hpp"
