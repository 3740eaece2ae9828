#pragma once

#include <memory>

namespace kerbside {

// Base of everything a weak reference can point at: scene objects and components. Its life token
// turns false when the object is really destroyed (at the end of the frame of the destroy call).
class Object {
  public:
    Object() : m_alive(std::make_shared<bool>(true)) {}
    virtual ~Object() { *m_alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return *m_alive; }
    const std::shared_ptr<bool>& LifeToken() const { return m_alive; }

    // Destroys a scene object (with its children and components) or a single component at the end
    // of the frame. Destroying nothing, or something already being destroyed, does nothing.
    static void Destroy(Object* object);
    static void Destroy(Object& object) { Destroy(&object); }

  protected:
    void MarkDead() { *m_alive = false; }

  private:
    std::shared_ptr<bool> m_alive;
};

} // namespace kerbside
