/*
 * Keeps components in order and stores each one's index in the component itself, so that lookup
 * and removal need no search; removal leaves a null hole for Compact to close.
 */
#include "core/ComponentList.hpp"

#include "core/Component.hpp"

namespace kerbside {

void ComponentList::Add(Component& component) {
    if (Contains(component)) return;
    component.m_listSlots[m_id] = static_cast<std::uint32_t>(m_items.size());
    m_items.push_back(&component);
}

void ComponentList::Remove(Component& component) {
    if (!Contains(component)) return;
    m_items[component.m_listSlots[m_id]] = nullptr;
    component.m_listSlots[m_id] = Component::kNoSlot;
    ++m_holes;
}

// kNoSlot is UINT32_MAX, so the size test turns away a component that is not listed.
bool ComponentList::Contains(const Component& component) const {
    std::uint32_t slot = component.m_listSlots[m_id];
    return slot < m_items.size() && m_items[slot] == &component;
}

void ComponentList::Compact() {
    if (m_holes == 0) return;
    std::size_t kept = 0;
    for (Component* c : m_items) {
        if (!c) continue;
        c->m_listSlots[m_id] = static_cast<std::uint32_t>(kept);
        m_items[kept++] = c;
    }
    m_items.resize(kept);
    m_holes = 0;
}

} // namespace kerbside
