/*
 * Runs one overlay pass over the tagged nodes: display settings are pushed to them, the offers in
 * `t` are filtered into `connectednode`, and then the pending commands run. The filter comes first
 * because ConnectNodes reads its result. `connect` and `disconnect` are one-shot flags, cleared by
 * the command they start.
 */
#include "traffic/NxScenemanager.hpp"

#include <algorithm>

#include "core/Engine.hpp"
#include "core/MeshRenderer.hpp"
#include "traffic/NxNodeManager.hpp"

namespace kerbside {

void NxScenemanager::DrawOverlay() {
    ShowNodes();
    CollectOfferedNodes();
    if (connect)
        ConnectNodes();
    if (disconnect)
        DisconnectNodes();
}

void NxScenemanager::ShowNodes() {
    nm.clear();
    for (SceneObject* node : gameObject().engine().FindObjectsWithTag("Nodes"))
        nm.emplace_back(node);
    for (const Ref<SceneObject>& node : nm) {
        if (MeshRenderer* marker = node->GetComponent<MeshRenderer>())
            marker->enabled = shownodes;
        if (NxNodeManager* manager = node->GetComponent<NxNodeManager>()) {
            manager->drawline = shownodes;
            manager->UseOverlaySelected = UseOverlaySelected;
        }
    }
}

void NxScenemanager::CollectOfferedNodes() {
    // With no offer or a single one, the earlier list stays as it was instead of being emptied.
    if (t.size() <= 1)
        return;
    connectednode.clear();
    for (const Ref<SceneObject>& offered : t)
        if (offered && offered != Pnode && offered->GetComponent<NxNodeManager>())
            connectednode.push_back(offered);
}

void NxScenemanager::ConnectNodes() {
    NxNodeManager* node = Pnode ? Pnode->GetComponent<NxNodeManager>() : nullptr;
    if (node && !connectednode.empty()) {
        for (const Ref<SceneObject>& turn : connectednode)
            if (std::find(node->ConnectedNode.begin(), node->ConnectedNode.end(), turn) ==
                node->ConnectedNode.end())
                node->ConnectedNode.push_back(turn);
    }
    // The node is forgotten even when nothing was connected. If both commands are set in one pass,
    // the disconnect that follows finds no node and clears nothing.
    Pnode.reset();
    connect = false;
}

void NxScenemanager::DisconnectNodes() {
    if (Pnode) {
        // Only this node's own turns go; other nodes that lead to it keep theirs.
        if (NxNodeManager* node = Pnode->GetComponent<NxNodeManager>())
            node->ConnectedNode.clear();
        connectednode.clear();
    }
    disconnect = false;
}

} // namespace kerbside
