#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kerbside {

class Component;

// Components in creation order, for one pass of the frame loop (every component, those waiting to
// start, those that override a hook). Taking one out is O(1): its place reads empty until the list
// is next compacted, which happens only between passes so that an index-based walk stays valid.
class ComponentList {
  public:
    // Which of a component's slots this list uses.
    enum Id : std::uint8_t { kAll, kPendingStart, kFixedUpdate, kUpdate, kLateUpdate, kOnGUI, kCount };

    explicit ComponentList(Id id) : m_id(id) {}

    void Add(Component& component);
    void Remove(Component& component);
    bool Contains(const Component& component) const;
    // Drops the empty places; call only when no walk over the list is under way.
    void Compact();
    // Puts those of `started` that take this list's hook in their places by creation order, into a
    // compacted list kept in that order; `started` is in creation order too. The newest go on the
    // end without moving others.
    void InsertInCreationOrder(const std::vector<Component*>& started);
    // Keeps room for `count` components, so that later inserts do not allocate in play.
    void KeepRoomFor(std::size_t count) {
        if (m_items.capacity() < count)
            m_items.reserve(std::max(count, 2 * m_items.capacity()));
    }

    std::size_t size() const { return m_items.size(); }
    Component* operator[](std::size_t i) const { return m_items[i]; }
    const std::vector<Component*>& items() const { return m_items; }
    std::size_t liveCount() const { return m_items.size() - m_holes; }

  private:
    bool Takes(const Component& component) const;

    std::vector<Component*> m_items;
    std::size_t m_holes = 0;
    Id m_id;
};

} // namespace kerbside
