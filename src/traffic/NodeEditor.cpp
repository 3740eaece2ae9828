/*
 * Runs one editing pass over the scene's road nodes: markers first, then the list of offered
 * nodes, then the connect and disconnect commands. ConnectNodes and DisconnectNodes act on
 * selectedNode, and each clears its own flag, so a command runs once per request.
 */
#include "traffic/NodeEditor.hpp"

#include <algorithm>

#include "core/Engine.hpp"
#include "core/MeshRenderer.hpp"
#include "traffic/RoadNode.hpp"

namespace kerbside {

void NodeEditor::DrawOverlay() {
    ShowNodes();
    CollectOfferedNodes();
    if (connect)
        ConnectNodes();
    // ConnectNodes has already let go of selectedNode, so with both flags set in one pass the
    // disconnect clears no turns.
    if (disconnect)
        DisconnectNodes();
}

void NodeEditor::ShowNodes() {
    nm.clear();
    for (SceneObject* node : gameObject().engine().FindObjectsWithTag("Nodes"))
        nm.emplace_back(node);
    for (const Ref<SceneObject>& node : nm) {
        if (MeshRenderer* marker = node->GetComponent<MeshRenderer>())
            marker->enabled = shownodes;
        if (RoadNode* manager = node->GetComponent<RoadNode>()) {
            manager->drawline = shownodes;
            manager->UseOverlaySelected = UseOverlaySelected;
        }
    }
}

void NodeEditor::CollectOfferedNodes() {
    // With no more than one object in t, the offers gathered earlier stay in connectednode.
    if (t.size() <= 1)
        return;
    connectednode.clear();
    for (const Ref<SceneObject>& offered : t)
        if (offered && offered != selectedNode && offered->GetComponent<RoadNode>())
            connectednode.push_back(offered);
}

void NodeEditor::ConnectNodes() {
    RoadNode* node = selectedNode ? selectedNode->GetComponent<RoadNode>() : nullptr;
    if (node && !connectednode.empty()) {
        for (const Ref<SceneObject>& turn : connectednode)
            if (std::find(node->ConnectedNode.begin(), node->ConnectedNode.end(), turn) ==
                node->ConnectedNode.end())
                node->ConnectedNode.push_back(turn);
    }
    // The selection and the flag are dropped even when nothing could be connected.
    selectedNode.reset();
    connect = false;
}

void NodeEditor::DisconnectNodes() {
    if (selectedNode) {
        if (RoadNode* node = selectedNode->GetComponent<RoadNode>())
            node->ConnectedNode.clear();
        connectednode.clear();
    }
    disconnect = false;
}

} // namespace kerbside
