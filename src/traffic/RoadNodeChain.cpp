/*
 * Keeps the markers of a road's nodes hidden in play and rebuilds the node list for the overlay.
 * Update has a short path that switches off the renderers already found, and a full path that
 * looks at each node again. RefreshOverlay raises m_refreshes, which sends the next Update down
 * the full path.
 */
#include "traffic/RoadNodeChain.hpp"

#include <string>

#include "core/Engine.hpp"

namespace kerbside {

void RoadNodeChain::Update() {
    if (NodesUnchanged()) {
        for (const Ref<MeshRenderer>& renderer : m_renderers)
            if (renderer)
                renderer->enabled = false;
        return;
    }
    // Markers are matched to nodes by index, so both lists need the same length.
    if (m_markers.size() != nodelist.size())
        m_markers.resize(nodelist.size());
    m_renderers.clear();
    for (std::size_t i = 0; i < nodelist.size(); ++i) {
        const SceneObject* node = nodelist[i].get();
        if (!node)
            continue;
        Marker& marker = m_markers[i];
        // A different node in this slot or a changed component count makes the stored renderer out
        // of date.
        if (marker.node != node || marker.components != node->components().size())
            LookUpMarker(marker, *node);
        if (marker.renderer) {
            marker.renderer->enabled = false;
            m_renderers.push_back(marker.renderer);
        }
    }
    m_looked = true;
    m_seenComponentsChanged = Engine::componentsChanged();
    m_seenRefreshes = m_refreshes;
    // The list's address and size reveal a list that was replaced without RefreshOverlay.
    m_seenNodes = nodelist.data();
    m_seenNodeCount = nodelist.size();
}

bool RoadNodeChain::NodesUnchanged() const {
    return m_looked && m_seenComponentsChanged == Engine::componentsChanged() &&
           m_seenRefreshes == m_refreshes && m_seenNodes == nodelist.data() &&
           m_seenNodeCount == nodelist.size();
}

void RoadNodeChain::LookUpMarker(Marker& marker, const SceneObject& node) {
    marker.node = &node;
    marker.components = node.components().size();
    marker.renderer = node.GetComponent<MeshRenderer>();
}

void RoadNodeChain::CollectActiveBelow(Transform& parent, std::vector<Ref<SceneObject>>& found) {
    for (Transform* child : parent.children()) {
        if (!child->gameObject().activeSelf())
            continue;
        found.emplace_back(&child->gameObject());
        CollectActiveBelow(*child, found);
    }
}

void RoadNodeChain::RefreshOverlay() {
    ++m_refreshes;
    nodelist.clear();
    CollectActiveBelow(transform(), nodelist);
    // Five nodes count as 6 and an empty road as 1, so with max starting at 0 the first refresh
    // always goes on to the naming.
    const int counted = static_cast<int>(nodelist.size()) + 1; // the road's own transform too
    if (counted == max)
        return;
    for (std::size_t i = 0; i < nodelist.size(); ++i)
        nodelist[i]->name = "Node" + std::to_string(i);
    lastnodepos = nodelist.empty() ? Vector3::zero() : nodelist.back()->transform().position();
    max = counted;
}

} // namespace kerbside
