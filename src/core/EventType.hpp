#pragma once

#include "core/EventLog.hpp"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace kerbside {

// One kind of game event, defined once: its name and its fields in the order they are written.
// Emitters give the values in that order and readers name fields through Key, so a misspelt event
// or field, or a value too many or too few, stops the build instead of dropping a line.
template <std::size_t N> class EventType {
  public:
    template <class... Keys>
    consteval EventType(const char* name, Keys... keys) : m_name(name), m_keys{keys...} {}

    constexpr const char* Name() const { return m_name; }
    constexpr const std::array<const char*, N>& Keys() const { return m_keys; }
    bool Is(const EventLog::Event& event) const { return event.name == m_name; }

    // The key of one of this event's fields; a name the event does not have fails to compile.
    consteval const char* Key(std::string_view field) const {
        for (const char* key : m_keys)
            if (field == key)
                return key;
        throw "this event has no field of that name";
    }

    template <class... Values>
    requires(sizeof...(Values) == N) void Emit(Values&&... values) const {
        std::vector<EventLog::Field> fields;
        fields.reserve(N);
        std::size_t i = 0;
        (fields.push_back({m_keys[i++], EventLog::Value(std::forward<Values>(values))}), ...);
        EventLog::Emit(m_name, std::move(fields));
    }

  private:
    const char* m_name;
    std::array<const char*, N> m_keys;
};

template <class... Keys> EventType(const char*, Keys...) -> EventType<sizeof...(Keys)>;

} // namespace kerbside
