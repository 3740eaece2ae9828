/*
 * Builds small road scenes by hand and checks what the graph's components write back into their
 * own fields. Physics steps drive a node's CanSpawn flag through probe bodies, and frames drive
 * the hiding of markers, while RefreshOverlay, Overlay_Me and DrawOverlay are called directly as
 * the editor's side of the graph. A scene is set up first, then stepped or refreshed, and the
 * fields are read last. Where a reference has to die or a list has to be filled, a frame or a
 * refresh must come before the check that depends on it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TrafficFixture.hpp"
#include "core/MeshFactory.hpp"
#include "core/MeshRenderer.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Rigidbody.hpp"
#include "traffic/NodeEditor.hpp"
#include "traffic/PointLoop.hpp"
#include "traffic/RoadNodeChain.hpp"

namespace kerbside::test {
namespace {

// A test puts a Probe inside a node's volume to make it enter, then moves it to Away() to make it
// leave.
class NodeGraph : public TrafficFixture {
  protected:
    // A body with one collider of the given tag, floating where it is put.
    SceneObject& Probe(Vector3 at, const std::string& tag) {
        SceneObject& probe = engine.CreateObject("Probe");
        probe.tag = tag;
        probe.transform().SetPosition(at);
        // Without gravity the probe cannot fall out of the volume during the steps, so it leaves
        // just when a test moves it.
        probe.AddComponent<Rigidbody>().useGravity = false;
        // The box reaches 0.25 from its centre, so a probe put at height 1 spans 0.75 to 1.25.
        probe.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        return probe;
    }
    static Vector3 Away() { return {0, 1, 60}; }
};

TEST_F(NodeGraph, ANodeCanSpawnFromItsCreation) {
    SceneObject& node = Node({});
    // No step or frame has run yet, so the flag must be true from construction.
    EXPECT_TRUE(NodeOf(node).CanSpawn);
}

TEST_F(NodeGraph, TaggedCollidersBlockTheNodeAndTheFirstToLeaveFreesIt) {
    SceneObject& node = Node({});
    SceneObject& first = Probe({0, 1, 0}, "AIVehicle");
    SceneObject& second = Probe({0.3f, 1, 0}, "Player");
    // The block comes from a contact report, so one physics step has to pass before the flag is
    // read.
    RunSteps(1);
    EXPECT_FALSE(NodeOf(node).CanSpawn);
    // The second probe stays at x 0.3, still inside the volume, so the node is freed while it is
    // occupied.
    first.transform().SetPosition(Away());
    RunSteps(2);
    EXPECT_TRUE(NodeOf(node).CanSpawn) << "nothing is counted: one leaving frees the node";
    (void)second;
}

TEST_F(NodeGraph, AnUntaggedColliderNeverChangesTheFlag) {
    SceneObject& node = Node({});
    // The flag is set by hand before each half, false for the probe's stay and true for its
    // departure. The value read back is then the one written here unless a contact changed it.
    NodeOf(node).CanSpawn = false;
    SceneObject& probe = Probe({0, 1, 0}, "Untagged");
    RunSteps(2);
    EXPECT_FALSE(NodeOf(node).CanSpawn);
    NodeOf(node).CanSpawn = true;
    probe.transform().SetPosition(Away());
    RunSteps(2);
    EXPECT_TRUE(NodeOf(node).CanSpawn);
}

TEST_F(NodeGraph, TheRoadHidesEveryNodeMarkerInEveryFrame) {
    SceneObject& road = engine.CreateObject("Road");
    auto& system = road.AddComponent<RoadNodeChain>();
    auto marker = std::make_shared<Mesh>(MeshFactory::Box({1, 1, 1}, Color::White()));
    SceneObject& marked = Node({0, 0, 0});
    marked.transform().SetParent(&road.transform());
    auto& renderer = marked.AddComponent<MeshRenderer>(marker);
    SceneObject& bare = Node({0, 0, 10});
    bare.transform().SetParent(&road.transform());
    // The refresh fills the node list that the hiding works from, so it has to come before the
    // first frame.
    system.RefreshOverlay();
    RunFrames(1);
    EXPECT_FALSE(renderer.enabled);
    renderer.enabled = true; // something switches it back on
    RunFrames(1);
    EXPECT_FALSE(renderer.enabled);
    // A renderer added later is found too.
    auto& late = bare.AddComponent<MeshRenderer>(marker);
    RunFrames(1);
    EXPECT_FALSE(late.enabled);
    // A node that joins the list at a refresh (here in the place of one that left it, so the list
    // keeps its length), with no component made or destroyed meanwhile.
    SceneObject& spare = Node({0, 0, 20});
    spare.transform().SetParent(&road.transform());
    auto& spareRenderer = spare.AddComponent<MeshRenderer>(marker);
    // An inactive node is left out of the list, so this refresh still lists marked and bare, and
    // spare's renderer is known without its node being listed.
    spare.SetActive(false);
    system.RefreshOverlay();
    RunFrames(2);
    spareRenderer.enabled = true;
    bare.SetActive(false);
    spare.SetActive(true);
    system.RefreshOverlay();
    // Checks the premise of this step: marked and spare are listed now, two nodes as before, so a
    // change of length cannot be what gives the newcomer away.
    ASSERT_EQ(system.nodelist.size(), 2u);
    RunFrames(1);
    EXPECT_FALSE(spareRenderer.enabled);
}

// The list runs depth first: a, then its child b, then c. The inactive child is skipped and uses
// up no number, so c becomes Node2 and not Node3. The last position is that of c, the last one
// listed, and max is the three listed nodes plus the road itself, 4.
TEST_F(NodeGraph, RefreshListsNodesAtEveryDepthInOrderAndNamesThem) {
    SceneObject& road = engine.CreateObject("Road");
    auto& system = road.AddComponent<RoadNodeChain>();
    SceneObject& a = engine.CreateObject("a", &road.transform());
    SceneObject& b = engine.CreateObject("b", &a.transform());
    SceneObject& hidden = engine.CreateObject("hidden", &road.transform());
    hidden.SetActive(false);
    SceneObject& c = engine.CreateObject("c", &road.transform());
    c.transform().SetPosition({3, 0, 7});
    system.RefreshOverlay();
    ASSERT_EQ(system.nodelist.size(), 3u);
    EXPECT_EQ(system.nodelist[0].get(), &a);
    EXPECT_EQ(system.nodelist[1].get(), &b);
    EXPECT_EQ(system.nodelist[2].get(), &c);
    EXPECT_EQ(a.name, "Node0");
    EXPECT_EQ(b.name, "Node1");
    EXPECT_EQ(c.name, "Node2");
    EXPECT_EQ(system.lastnodepos, (Vector3{3, 0, 7}));
    EXPECT_EQ(system.max, 4) << "the road's own transform is counted";
}

// Names are written again when the number of nodes changes. The second refresh finds one node as
// before and leaves "Renamed" alone; adding b makes two, and a is Node0 again.
TEST_F(NodeGraph, RefreshKeepsNamesWhileTheCountIsUnchanged) {
    SceneObject& road = engine.CreateObject("Road");
    auto& system = road.AddComponent<RoadNodeChain>();
    SceneObject& a = engine.CreateObject("a", &road.transform());
    system.RefreshOverlay();
    a.name = "Renamed";
    system.RefreshOverlay();
    EXPECT_EQ(a.name, "Renamed");
    engine.CreateObject("b", &road.transform());
    system.RefreshOverlay();
    EXPECT_EQ(a.name, "Node0");
}

TEST_F(NodeGraph, AnEmptyRoadHasItsLastPositionAtTheOrigin) {
    SceneObject& road = engine.CreateObject("Road");
    auto& system = road.AddComponent<RoadNodeChain>();
    // A position away from the origin shows that the refresh resets the field and does not just
    // leave it untouched.
    system.lastnodepos = {5, 5, 5};
    system.RefreshOverlay();
    EXPECT_TRUE(system.nodelist.empty());
    EXPECT_EQ(system.lastnodepos, Vector3::zero());
}

// A path of n points gives n lines, each starting where the one before it ended. With two or more
// points the first line starts at the last point, which closes the loop: four points put that
// start at (4, 0, 2). A single point has no other to come from, and its line starts at the origin
// instead.
TEST_F(NodeGraph, APathDrawsAClosedLoop) {
    struct Case {
        int points;
        bool firstFromOrigin;
    };
    for (Case c : {Case{1, true}, Case{2, false}, Case{4, false}}) {
        SCOPED_TRACE(c.points);
        SceneObject& holder = engine.CreateObject("Path");
        auto& path = holder.AddComponent<PointLoop>();
        // The points lie at x 1, 2, 3 and so on, never at the origin, so a start at the origin
        // cannot be mistaken for a start at a point.
        for (int i = 0; i < c.points; ++i)
            engine.CreateObject("p", &holder.transform())
                .transform()
                .SetPosition({static_cast<float>(i + 1), 0, 2});
        auto lines = path.RefreshOverlay();
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.points));
        const Vector3 expectedStart =
            c.firstFromOrigin ? Vector3::zero() : path.nodes.back()->transform().position();
        EXPECT_EQ(lines[0].first, expectedStart);
        for (int i = 1; i < c.points; ++i)
            EXPECT_EQ(lines[i].first, lines[i - 1].second);
    }
}

TEST_F(NodeGraph, OverlayTagsTheNodeFacesItsNextNodeAndFindsTheSceneManager) {
    SceneObject& node = Node({0, 0, 0});
    node.tag = "Untagged";
    SceneObject& next = Node({10, 0, 10});
    NodeOf(node).NextNode = next;
    // None exists beforehand, so the scene manager that the node holds afterwards came from the
    // overlay call.
    EXPECT_EQ(engine.Find("SceneManager"), nullptr);
    NodeOf(node).Overlay_Me();
    EXPECT_EQ(node.tag, "Nodes");
    // The next node lies at (10, 0, 10) from this one, so the node must turn 45 degrees, halfway
    // between the x and z axes.
    EXPECT_NEAR(Vector3::Angle(node.transform().forward(), {1, 0, 1}), 0, 0.01f);
    ASSERT_TRUE(NodeOf(node).scenemanager);
    EXPECT_NE(NodeOf(node).scenemanager->GetComponent<NodeEditor>(), nullptr);
}

TEST_F(NodeGraph, OverlayOfAJunctionNodeBlocksItAndDropsTurnsThatAreGone) {
    SceneObject& node = Node({});
    SceneObject& kept = Node({0, 0, 20});
    SceneObject& gone = Node({20, 0, 0});
    NodeOf(node).ConnectedNode = {kept, gone};
    Object::Destroy(gone);
    // The frame lets the destruction take hold, which leaves a dead reference in the second place
    // of the list.
    RunFrames(1);
    NodeOf(node).Overlay_Me();
    EXPECT_FALSE(NodeOf(node).CanSpawn);
    EXPECT_EQ(NodeOf(node).ConnectedNode.size(), 2u) << "turns are only tidied while lines are drawn";
    NodeOf(node).drawline = true;
    NodeOf(node).Overlay_Me();
    ASSERT_EQ(NodeOf(node).ConnectedNode.size(), 1u);
    EXPECT_EQ(NodeOf(node).ConnectedNode[0].get(), &kept);
}

TEST_F(NodeGraph, ConnectingAddsEachOfferedNodeOnceAndForgetsTheEditedNode) {
    SceneObject& editor = engine.CreateObject("SceneManager");
    auto& manager = editor.AddComponent<NodeEditor>();
    SceneObject& from = Node({});
    SceneObject& a = Node({0, 0, 20});
    SceneObject& b = Node({20, 0, 0});
    SceneObject& notANode = engine.CreateObject("Lamp");
    NodeOf(from).ConnectedNode = {a};
    manager.selectedNode = from;
    // Of the four offered, from is the edited node itself, a is connected already and the lamp is
    // no node, so b alone is added, after a.
    manager.t = {from, a, notANode, b};
    manager.connect = true;
    manager.DrawOverlay();
    ASSERT_EQ(NodeOf(from).ConnectedNode.size(), 2u);
    EXPECT_EQ(NodeOf(from).ConnectedNode[0].get(), &a);
    EXPECT_EQ(NodeOf(from).ConnectedNode[1].get(), &b);
    EXPECT_FALSE(manager.selectedNode);
    // The command is used up by the call that carries it out, so a later DrawOverlay does not
    // connect again.
    EXPECT_FALSE(manager.connect);
}

TEST_F(NodeGraph, DisconnectingClearsTheTurnsAndKeepsTheEditedNode) {
    SceneObject& editor = engine.CreateObject("SceneManager");
    auto& manager = editor.AddComponent<NodeEditor>();
    SceneObject& from = Node({});
    NodeOf(from).ConnectedNode = {Node({0, 0, 20})};
    manager.selectedNode = from;
    // The nodes to be cleared are taken from this list, which is emptied afterwards. Unlike
    // connecting, this leaves the selected node in place.
    manager.connectednode = {from};
    manager.disconnect = true;
    manager.DrawOverlay();
    EXPECT_TRUE(NodeOf(from).ConnectedNode.empty());
    EXPECT_TRUE(manager.connectednode.empty());
    EXPECT_EQ(manager.selectedNode.get(), &from);
    EXPECT_FALSE(manager.disconnect);
}

TEST_F(NodeGraph, TheSceneManagerShowsOrHidesEveryNodeMarker) {
    SceneObject& editor = engine.CreateObject("SceneManager");
    auto& manager = editor.AddComponent<NodeEditor>();
    SceneObject& node = Node({});
    auto& marker =
        node.AddComponent<MeshRenderer>(std::make_shared<Mesh>(MeshFactory::Box({1, 1, 1}, Color::White())));
    // The manager passes its two switches on to the nodes: shownodes sets both the marker's
    // visibility and drawline, and UseOverlaySelected is copied under the same name.
    manager.shownodes = false;
    manager.UseOverlaySelected = false;
    manager.DrawOverlay();
    EXPECT_FALSE(marker.enabled);
    EXPECT_FALSE(NodeOf(node).drawline);
    EXPECT_FALSE(NodeOf(node).UseOverlaySelected);
    ASSERT_EQ(manager.nm.size(), 1u);
    manager.shownodes = true;
    manager.DrawOverlay();
    EXPECT_TRUE(marker.enabled);
    EXPECT_TRUE(NodeOf(node).drawline);
}

} // namespace
} // namespace kerbside::test
