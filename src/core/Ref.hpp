#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace kerbside {

[[noreturn]] void FailEmptyRef(const char* typeName);

// A weak reference to a scene object or component: it reads as empty once its target has been
// destroyed, so "refers to a destroyed instance" is simply `!ref`. Dereferencing an empty
// reference is a programming error and stops the game with a message rather than touching freed memory.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_target(target), m_alive(target ? target->LifeToken() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    explicit operator bool() const { return m_target && *m_alive; }
    T* get() const { return *this ? m_target : nullptr; }
    T* operator->() const {
        if (!*this)
            FailEmptyRef(typeid(T).name());
        return m_target;
    }
    T& operator*() const { return *operator->(); }
    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    T* m_target = nullptr;
    std::shared_ptr<bool> m_alive;
};

} // namespace kerbside
