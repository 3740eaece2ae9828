#pragma once

namespace kerbside {

// A public field that reads and assigns like a plain value, and tells its owner when an assignment
// changes it (the owner's OnWatchedFieldWritten(field)), so that the physics re-syncs only what changed.
// Members are read through -> or value(); a member cannot be written on its own.
template <class T, class Owner> class WatchedField {
  public:
    WatchedField(Owner* owner, T value = T{}) : m_owner(owner), m_value(value) {}
    WatchedField(const WatchedField&) = delete;
    WatchedField& operator=(const WatchedField& other) { return *this = other.m_value; }

    WatchedField& operator=(const T& value) {
        if (m_value == value)
            return *this;
        m_value = value;
        m_owner->OnWatchedFieldWritten(*this);
        return *this;
    }

    operator const T&() const { return m_value; }
    const T& value() const { return m_value; }
    const T* operator->() const { return &m_value; }

    template <class U> friend bool operator==(const WatchedField& field, const U& other) {
        return field.m_value == other;
    }

  private:
    Owner* m_owner;
    T m_value;
};

} // namespace kerbside
