/*
 * Keeps settings in a map from key to an int or a float. Reads go through Find and both setters go
 * through Put, which drops NaN, ignores a value already held and counts the rest. The count is
 * shared by all stores in the process, while each store has its own map.
 */
#include "core/MemorySettingsStore.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

namespace kerbside {
namespace {

// The same type and the same bits: -0 replaces 0.
bool SameValue(const MemorySettingsStore::Value& a, const MemorySettingsStore::Value& b) {
    if (a.index() != b.index())
        return false;
    if (const float* x = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*x) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return std::get<int>(a) == std::get<int>(b);
}

} // namespace

int MemorySettingsStore::GetInt(const std::string& key, int defaultValue) {
    const Value* held = Find(key);
    // Nothing is converted: a key holding the float 2.0 gives GetInt its default, not 2.
    const int* value = held != nullptr ? std::get_if<int>(held) : nullptr;
    return value != nullptr ? *value : defaultValue;
}

float MemorySettingsStore::GetFloat(const std::string& key, float defaultValue) {
    const Value* held = Find(key);
    const float* value = held != nullptr ? std::get_if<float>(held) : nullptr;
    return value != nullptr ? *value : defaultValue;
}

void MemorySettingsStore::SetInt(const std::string& key, int value) {
    Put(key, value);
}

void MemorySettingsStore::SetFloat(const std::string& key, float value) {
    Put(key, value);
}

bool MemorySettingsStore::HasKey(const std::string& key) {
    return Find(key) != nullptr;
}

void MemorySettingsStore::DeleteKey(const std::string& key) {
    m_values.erase(key);
}

void MemorySettingsStore::DeleteAll() {
    m_values.clear();
}

const MemorySettingsStore::Value* MemorySettingsStore::Find(const std::string& key) const {
    auto found = m_values.find(key);
    // The pointer lasts until the key is erased, since adding other keys does not move a map's
    // entries.
    return found != m_values.end() ? &found->second : nullptr;
}

bool MemorySettingsStore::Holds(const std::string& key, const Value& value) const {
    const Value* held = Find(key);
    if (held == nullptr || held->index() != value.index()) {
        return false;
    }
    if (const float* wanted = std::get_if<float>(&value)) {
        // Compared as bits because 0 == -0 as numbers, which would hide the change of sign.
        return std::bit_cast<std::uint32_t>(std::get<float>(*held)) == std::bit_cast<std::uint32_t>(*wanted);
    }
    return std::get<int>(*held) == std::get<int>(value);
}

void MemorySettingsStore::Put(const std::string& key, const Value& value) {
    const float* number = std::get_if<float>(&value);
    // An erase here leaves the change counter alone, as DeleteKey and DeleteAll do.
    if (number != nullptr && std::isnan(*number)) {
        m_values.erase(key);
        return;
    }
    auto it = m_values.find(key);
    // A rewrite of the held value stops before the counter. Writing the int 1 over the float 1.0
    // goes on, because the types differ.
    if (it != m_values.end() && SameValue(it->second, value))
        return;
    ++s_changes;
    if (it != m_values.end())
        it->second = value;
    else
        m_values.emplace(key, value);
}

std::uint64_t MemorySettingsStore::changesMade() {
    return s_changes;
}

} // namespace kerbside
