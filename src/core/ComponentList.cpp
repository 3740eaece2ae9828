/*
 * Keeps pointers to components in a vector while each component remembers its own index per list,
 * so that membership and removal need no search. Removal leaves a null and counts it as a hole;
 * Compact() squeezes the holes out and renumbers the slots, and InsertInCreationOrder() merges in
 * components that have just started.
 */
#include "core/ComponentList.hpp"

#include "core/Component.hpp"

namespace kerbside {

void ComponentList::Add(Component& component) {
    if (Contains(component))
        return;
    component.m_listSlots[m_id] = static_cast<std::uint32_t>(m_items.size());
    m_items.push_back(&component);
}

void ComponentList::Remove(Component& component) {
    if (!Contains(component))
        return;
    m_items[component.m_listSlots[m_id]] = nullptr;
    component.m_listSlots[m_id] = Component::kNoSlot;
    ++m_holes;
}

bool ComponentList::Contains(const Component& component) const {
    std::uint32_t slot = component.m_listSlots[m_id];
    // kNoSlot is the largest 32-bit value, so the size test also turns away a component that is
    // not listed.
    return slot < m_items.size() && m_items[slot] == &component;
}

void ComponentList::Compact() {
    if (m_holes == 0)
        return;
    std::size_t kept = 0;
    for (Component* c : m_items) {
        if (!c)
            continue;
        c->m_listSlots[m_id] = static_cast<std::uint32_t>(kept);
        // Writing in place is fine: kept never gets ahead of the entry being read.
        m_items[kept++] = c;
    }
    m_items.resize(kept);
    m_holes = 0;
}

bool ComponentList::Takes(const Component& component) const {
    switch (m_id) {
    case kFixedUpdate:
        return component.frameHooks().Has(FrameHooks::kFixedUpdate);
    case kUpdate:
        return component.frameHooks().Has(FrameHooks::kUpdate);
    case kLateUpdate:
        return component.frameHooks().Has(FrameHooks::kLateUpdate);
    case kOnGUI:
        return component.frameHooks().Has(FrameHooks::kOnGUI);
    default:
        return true;
    }
}

void ComponentList::InsertInCreationOrder(const std::vector<Component*>& started) {
    std::size_t taken = 0;
    for (const Component* c : started)
        taken += Takes(*c) ? 1 : 0;
    if (taken == 0)
        return;
    // The merge reads the serial of the entries it meets, so no null may be left among them.
    Compact();
    std::size_t kept = m_items.size();
    m_items.resize(kept + taken);
    // Merged from the back, so that each component moves at most once.
    std::size_t write = m_items.size();
    std::size_t from = started.size();
    std::size_t firstMoved = m_items.size();
    while (from > 0) {
        Component* next = started[from - 1];
        if (!Takes(*next)) {
            --from;
            continue;
        }
        // With serials 1, 4, 9 listed and 5 started, 9 moves to index 3, 5 lands at index 2, and 1
        // and 4 stay untouched; only slots from index 2 on are renumbered.
        if (kept > 0 && m_items[kept - 1]->m_creationSerial > next->m_creationSerial) {
            m_items[--write] = m_items[--kept];
        } else {
            m_items[--write] = next;
            --from;
        }
        firstMoved = write;
    }
    for (std::size_t i = firstMoved; i < m_items.size(); ++i)
        m_items[i]->m_listSlots[m_id] = static_cast<std::uint32_t>(i);
}

} // namespace kerbside
