#pragma once

#include <vector>

#include "core/Component.hpp"
#include "core/MeshRenderer.hpp"
#include "core/Ref.hpp"
#include "core/SceneObject.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

// One road: the active objects below it are its nodes, in hierarchy order. In play it keeps the
// node markers hidden, every frame. `nodelist` is rebuilt by RefreshOverlay or replaced whole.
class RoadNodeChain : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    enum class AlignAxis { X = 0, Z = 1, free = 2 };

    bool done = false;
    Ref<SceneObject> nodetemplate;
    Ref<SceneObject> LastcreatedNode;
    Ref<SceneObject> selectedNode;
    std::vector<Ref<SceneObject>> nodelist;
    Vector3 lastnodepos;
    std::vector<Ref<SceneObject>> g;
    int max = 0;
    AlignAxis GetAlign = AlignAxis::free;

    void Update() override;
    // The editing overlay's refresh: rebuilds `nodelist` and, when the number of objects below the
    // road has changed, names the nodes Node0, Node1, ... and notes the last node's position.
    void RefreshOverlay();

  private:
    // Each node's marker, looked up again only when the node or its components change, so that the
    // hiding every frame costs no search.
    struct Marker {
        const SceneObject* node = nullptr;
        std::size_t components = 0;
        Ref<MeshRenderer> renderer;
    };

    static void CollectActiveBelow(Transform& parent, std::vector<Ref<SceneObject>>& found);
    void LookUpMarker(Marker& marker, const SceneObject& node);

    bool NodesUnchanged() const;

    std::vector<Marker> m_markers;
    // What the last full look saw: while no component anywhere came or went and the node list
    // was neither refreshed nor replaced, only the markers found then need hiding again.
    std::uint64_t m_seenComponentsChanged = 0;
    std::uint64_t m_refreshes = 0;
    std::uint64_t m_seenRefreshes = 0;
    const Ref<SceneObject>* m_seenNodes = nullptr;
    std::size_t m_seenNodeCount = 0;
    bool m_looked = false;
    std::vector<Ref<MeshRenderer>> m_renderers;
};

} // namespace kerbside
