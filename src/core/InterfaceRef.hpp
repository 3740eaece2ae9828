#pragma once

#include <typeinfo>

#include "core/Component.hpp"
#include "core/Ref.hpp"

namespace kerbside {

// A weak reference to a component seen through one of its interfaces (the engine sound holds the
// car's controller and gearbox this way): it reads as empty once the component is destroyed, or
// when the target is not a component at all.
template <class T> class InterfaceRef {
  public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    InterfaceRef(T* target) : m_target(target), m_owner(dynamic_cast<Component*>(target)) {}

    explicit operator bool() const { return m_target && m_owner; }
    T* get() const { return *this ? m_target : nullptr; }
    T* operator->() const {
        if (!*this)
            FailEmptyRef(typeid(T).name());
        return m_target;
    }
    T& operator*() const { return *operator->(); }

  private:
    T* m_target = nullptr;
    Ref<Component> m_owner;
};

} // namespace kerbside
