#include "traffic/RoadNode.hpp"

#include <algorithm>

#include "core/Engine.hpp"
#include "physics/Collider.hpp"
#include "traffic/NodeEditor.hpp"

namespace kerbside {

void RoadNode::Awake() {
    CanSpawn = true;
}

void RoadNode::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Untagged"))
        CanSpawn = false;
}

// Nothing is counted: the first tagged collider to leave frees the node, even with others inside.
void RoadNode::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Untagged"))
        CanSpawn = true;
}

void RoadNode::FindSceneManager() {
    if (!scenemanager)
        scenemanager = gameObject().engine().Find("SceneManager");
}

void RoadNode::OnDrawGizmos() {
    FindSceneManager();
    if (!UseOverlaySelected)
        Overlay_Me();
}

void RoadNode::OnDrawGizmosSelected() {
    FindSceneManager();
    if (UseOverlaySelected)
        Overlay_Me();
}

void RoadNode::Overlay_Me() {
    Engine& engine = gameObject().engine();
    if (!scenemanager) {
        SceneObject* found = engine.Find("SceneManager");
        if (!found) {
            found = &engine.CreateObject("SceneManager");
            found->AddComponent<NodeEditor>();
        }
        scenemanager = found;
    }
    if (!gameObject().CompareTag("Nodes"))
        gameObject().tag = "Nodes";
    if (NextNode)
        transform().LookAt(NextNode->transform().position());
    // The overlay keeps the arrow only when the resource is an object of the scene; the game's
    // arrow is a mesh (drawn by the node markers), so `mesh` stays as the scene set it.
    if (ConnectedNode.empty())
        return;
    CanSpawn = false;
    if (!drawline)
        return;
    ConnectedNode.erase(std::remove_if(ConnectedNode.begin(), ConnectedNode.end(),
                                       [](const Ref<SceneObject>& node) { return !node; }),
                        ConnectedNode.end());
}

} // namespace kerbside
