#pragma once

#include <vector>

#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/SceneObject.hpp"

namespace kerbside {

// The scene-wide node editor, on the object named "SceneManager": shows or hides every node's
// marker and connects a node (`selectedNode`) to the nodes offered in `t`, or clears its connections.
// There is no editor in the game; tools set the fields and call DrawOverlay as the editor would.
class NodeEditor : public Component {
  public:
    Ref<SceneObject> selectedNode;
    std::vector<Ref<SceneObject>> t;
    std::vector<Ref<SceneObject>> connectednode;
    bool connect = false;
    bool disconnect = false;
    bool done = false;
    bool shownodes = true;
    bool UseOverlaySelected = true;
    std::vector<Ref<SceneObject>> nm;

    // One pass of the editing overlay: markers, the offered nodes, then the connect and
    // disconnect commands.
    void DrawOverlay();
    // The commands on their own: add `connectednode` to `selectedNode`'s turns (each once), then forget
    // `selectedNode`; or clear `selectedNode`'s turns.
    void ConnectNodes();
    void DisconnectNodes();

  private:
    void ShowNodes();
    void CollectOfferedNodes();
};

} // namespace kerbside
