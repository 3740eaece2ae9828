#pragma once

#include <vector>

#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/SceneObject.hpp"

namespace kerbside {

class Collider;

// One road node: a place on a lane that traffic steers toward. `NextNode` continues the same
// road; `ConnectedNode` lists the turns a vehicle may take here (a junction node). A node with
// neither is a dead end. Every node faces its `NextNode`.
class RoadNode : public Component {
  public:
    Ref<SceneObject> NextNode;
    std::vector<Ref<SceneObject>> ConnectedNode;
    Ref<SceneObject> mesh;
    float targetangle = 0;
    bool CanSpawn = false;
    bool drawline = false;
    bool UseOverlaySelected = true;
    Ref<SceneObject> scenemanager;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The editing overlay: drawn for all objects, and for the selected ones. There is no editor in
    // the game; tools call these to put the scene data in order as the overlay would.
    void OnDrawGizmos();
    void OnDrawGizmosSelected();
    // Fills in the scene manager, the tag "Nodes" and the node's facing, and drops connections
    // to nodes that no longer exist.
    void Overlay_Me();

    bool IsJunction() const { return !ConnectedNode.empty(); }
    bool IsDeadEnd() const { return !NextNode && ConnectedNode.empty(); }

    static constexpr const char* kArrowResource = "stuff/Arrow";

  private:
    void FindSceneManager();
};

} // namespace kerbside
