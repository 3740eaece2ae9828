/*
 * Hides the node markers in play and rebuilds the node list for the overlay. Update walks
 * `nodelist` beside a parallel cache in which entry i belongs to node i, so a list refilled by
 * RefreshOverlay is picked up at the next Update.
 */
#include "traffic/NxNodeSystem.hpp"

#include <string>

namespace kerbside {

void NxNodeSystem::Update() {
    if (m_markers.size() != nodelist.size())
        m_markers.resize(nodelist.size());
    for (std::size_t i = 0; i < nodelist.size(); ++i) {
        const SceneObject* node = nodelist[i].get();
        if (!node)
            continue;
        Marker& marker = m_markers[i];
        // A slot added by the resize has a null node, so its first use leads to a lookup.
        if (marker.node != node || marker.components != node->components().size())
            LookUpMarker(marker, *node);
        if (marker.renderer)
            marker.renderer->enabled = false;
    }
}

void NxNodeSystem::LookUpMarker(Marker& marker, const SceneObject& node) {
    marker.node = &node;
    marker.components = node.components().size();
    marker.renderer = node.GetComponent<MeshRenderer>();
}

void NxNodeSystem::CollectActiveBelow(Transform& parent, std::vector<Ref<SceneObject>>& found) {
    for (Transform* child : parent.children()) {
        if (!child->gameObject().activeSelf())
            continue;
        // The parent goes in before its children, which fixes the numbering order; an inactive
        // object leaves out everything below it.
        found.emplace_back(&child->gameObject());
        CollectActiveBelow(*child, found);
    }
}

void NxNodeSystem::RefreshOverlay() {
    nodelist.clear();
    CollectActiveBelow(transform(), nodelist);
    // Three nodes count as 4. An empty road counts as 1, which still differs from the default
    // `max` of 0.
    const int counted = static_cast<int>(nodelist.size()) + 1; // the road's own transform too
    if (counted == max)
        return;
    for (std::size_t i = 0; i < nodelist.size(); ++i)
        nodelist[i]->name = "Node" + std::to_string(i);
    lastnodepos = nodelist.empty() ? Vector3::zero() : nodelist.back()->transform().position();
    max = counted;
}

} // namespace kerbside
