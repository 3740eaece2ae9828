/*
 * Builds a lane graph from the city layout with only district 0 open, then checks its shape: lanes
 * against the layout's own lane lines, node spacing, turns at junctions, and the stubs that end at
 * a barrier. Lanes hold indices into the plan's node list, and the turn checks go the other way
 * through a map from first node to lane. Expected lane counts and positions come from the same
 * layout the plan was built from, while a few fixed floors, such as more than 100 turns of each
 * kind, depend on the size of the map.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "scenes/CityScene.hpp"
#include "scenes/RoadNodePlan.hpp"

namespace kerbside {
namespace {

class RoadNodePlanTest : public testing::Test {
  protected:
    const CityLayout& layout = CityScene::Layout();
    // Initialised from layout, so layout must stay declared above it.
    RoadNodePlan plan{layout, {0}};
};

TEST_F(RoadNodePlanTest, EveryLaneOfEveryOpenStreetIsLaidInBothDirections) {
    std::map<int, int> lanesOfSegment;
    for (const RoadNodePlan::Lane& lane : plan.Lanes())
        ++lanesOfSegment[lane.segment];
    for (std::size_t s = 0; s < layout.Segments().size(); ++s) {
        const CityLayout::Street& street = layout.Streets()[layout.Segments()[s].street];
        if (street.district != 0)
            continue;
        // A street with two lanes each way must show 4 lanes on each of its segments. A segment
        // the plan left out reads as 0, because the map's operator[] creates the entry, and so
        // fails here instead of being missed.
        EXPECT_EQ(lanesOfSegment[static_cast<int>(s)], 2 * street.lanes) << street.name;
    }
}

TEST_F(RoadNodePlanTest, LanesFollowTheLayoutsLaneLines) {
    for (const RoadNodePlan::Lane& lane : plan.Lanes()) {
        // A negative index means no junction at that end; only lanes that run from junction to
        // junction are held to the layout's full line.
        if (lane.fromJunction < 0 || lane.toJunction < 0)
            continue;
        const CityLayout::LaneLine line = layout.LaneOf(lane.segment, lane.forward, lane.laneIndex);
        // The layout's points are put at height 0 first, so this also demands that the plan's
        // lanes lie at y = 0.
        EXPECT_LT(Vector3::Distance(lane.start, {line.start.x, 0, line.start.z}), 1e-3f);
        EXPECT_LT(Vector3::Distance(lane.end, {line.end.x, 0, line.end.z}), 1e-3f);
        EXPECT_LT(Vector3::Distance(plan.Nodes()[lane.first()].position, lane.start), 1e-3f);
        EXPECT_LT(Vector3::Distance(plan.Nodes()[lane.last()].position, lane.end), 1e-3f);
    }
}

TEST_F(RoadNodePlanTest, NodesLieFarEnoughApartAndTheLastStretchIsClear) {
    // The fixture passes no settings to the plan, so the default values are the ones to measure
    // against.
    const RoadNodePlan::Settings settings;
    for (const RoadNodePlan::Lane& lane : plan.Lanes()) {
        for (std::size_t i = 1; i < lane.nodes.size(); ++i) {
            const float gap = Vector3::Distance(plan.Nodes()[lane.nodes[i - 1]].position,
                                                plan.Nodes()[lane.nodes[i]].position);
            EXPECT_LE(gap, settings.nodeSpacing + 1e-3f);
        }
        // With two nodes the only gap is the whole lane, whatever its length; from three nodes on,
        // the last but one must sit approachLength before the end.
        if (lane.nodes.size() >= 3) {
            const float last = Vector3::Distance(plan.Nodes()[lane.nodes[lane.nodes.size() - 2]].position,
                                                 plan.Nodes()[lane.last()].position);
            EXPECT_NEAR(last, settings.approachLength, 1e-3f);
        }
    }
}

TEST_F(RoadNodePlanTest, TurnsFollowTheLanes) {
    const auto& streets = layout.Streets();
    std::map<int, const RoadNodePlan::Lane*> laneOfFirstNode;
    for (const RoadNodePlan::Lane& lane : plan.Lanes())
        laneOfFirstNode[lane.first()] = &lane;
    int rights = 0, lefts = 0, straights = 0;
    for (const RoadNodePlan::Lane& in : plan.Lanes()) {
        const RoadNodePlan::Node& end = plan.Nodes()[in.last()];
        // The next node joins a copy of the connected ones, so going on and turning off pass the
        // same checks; a negative next means there is none.
        std::vector<int> ways = end.connected;
        if (end.next >= 0)
            ways.push_back(end.next);
        for (int way : ways) {
            // Has to stop the test: the lookup below would insert a null pointer for an unknown
            // node and then dereference it.
            ASSERT_TRUE(laneOfFirstNode.count(way)) << "a turn leads into the first node of a lane";
            const RoadNodePlan::Lane& out = *laneOfFirstNode[way];
            EXPECT_EQ(out.fromJunction, in.toJunction);
            EXPECT_NE(out.segment, in.segment) << "no turning back at a junction";
            bool uTurn = false;
            switch (RoadNodePlan::TurnBetween(in.direction, out.direction, uTurn)) {
            case RoadNodePlan::Turn::Right:
                ++rights;
                EXPECT_EQ(in.laneIndex, 0) << "right turns leave from the kerb lane";
                EXPECT_EQ(out.laneIndex, 0);
                break;
            case RoadNodePlan::Turn::Left:
                ++lefts;
                EXPECT_EQ(in.laneIndex, streets[in.street].lanes - 1)
                    << "left turns leave from the inner lane";
                EXPECT_EQ(out.laneIndex, streets[out.street].lanes - 1);
                break;
            case RoadNodePlan::Turn::Straight:
                ++straights;
                // Lane 0 is the kerb lane and lanes - 1 the inner one. Going straight keeps the
                // lane where the street ahead has it: lane 1 into a one-lane street gives min(1,
                // 0) = 0.
                EXPECT_EQ(out.laneIndex, std::min(in.laneIndex, streets[out.street].lanes - 1));
                break;
            }
            EXPECT_FALSE(uTurn);
        }
        if (!end.connected.empty()) {
            bool uTurn = false;
            // The count comes first because next may be negative; such a key is not in the map, so
            // the lookup after it is never reached with a null lane.
            const bool straightOn =
                laneOfFirstNode.count(end.next) &&
                RoadNodePlan::TurnBetween(in.direction, laneOfFirstNode[end.next]->direction, uTurn) ==
                    RoadNodePlan::Turn::Straight;
            const bool anyStraight = std::any_of(end.connected.begin(), end.connected.end(), [&](int way) {
                bool u = false;
                return RoadNodePlan::TurnBetween(in.direction, laneOfFirstNode[way]->direction, u) ==
                       RoadNodePlan::Turn::Straight;
            });
            // Fails only when a straight way sits among the connected nodes while next is not
            // straight; a junction without a straight way passes.
            EXPECT_FALSE(anyStraight && !straightOn) << "straight on is the next node when there is one";
        }
    }
    // Without these floors a plan with no turns at all would pass, since the loops above would
    // check nothing.
    EXPECT_GT(rights, 100);
    EXPECT_GT(lefts, 100);
    EXPECT_GT(straights, 100);
}

TEST_F(RoadNodePlanTest, AClosedDistrictsEntryStreetEndsShortOfItsBarrier) {
    int stubs = 0;
    for (const RoadNodePlan::Lane& lane : plan.Lanes()) {
        if (!lane.endsAtBarrier)
            continue;
        ++stubs;
        EXPECT_NE(layout.Streets()[lane.street].district, 0);
        EXPECT_TRUE(plan.Nodes()[lane.last()].IsDeadEnd());
        EXPECT_NEAR(Vector3::Distance(plan.Nodes()[lane.last()].position, lane.barrierPoint),
                    RoadNodePlan::Settings{}.barrierMargin, 1e-3f);
    }
    EXPECT_GE(stubs, 3) << "the east, north and bridge entries from the centre";
    int deadEnds = 0;
    for (const RoadNodePlan::Node& node : plan.Nodes())
        deadEnds += node.IsDeadEnd();
    // Each stub was shown above to end in a dead end, so equal counts leave no room for one
    // elsewhere.
    EXPECT_EQ(deadEnds, stubs) << "the centre itself has no dead ends";
}

TEST_F(RoadNodePlanTest, AnOpenedDistrictJoinsTheGraphWithoutItsStub) {
    const RoadNodePlan opened(layout, {0, 1});
    int stubsIntoOne = 0;
    for (const RoadNodePlan::Lane& lane : opened.Lanes())
        stubsIntoOne += lane.endsAtBarrier && layout.Streets()[lane.street].district == 1;
    EXPECT_EQ(stubsIntoOne, 0);
    // The lanes gained by opening district 1 must outnumber the stubs that go away.
    EXPECT_GT(opened.Lanes().size(), plan.Lanes().size());
}

TEST_F(RoadNodePlanTest, TheMainCrossingsAreFourWayAvenueCrossingsWellApart) {
    const std::set<int> crossings = RoadNodePlan::MainCrossings(layout, {0});
    ASSERT_GE(crossings.size(), 4u);
    for (int junction : crossings) {
        EXPECT_EQ(plan.Degree(junction), 4);
        bool avenue = false;
        // One incoming lane from a street with two or more lanes each way is enough to count as an
        // avenue.
        for (int lane : plan.LanesInto(junction))
            avenue = avenue || layout.Streets()[plan.Lanes()[lane].street].lanes >= 2;
        EXPECT_TRUE(avenue);
        for (int other : crossings) {
            if (other == junction)
                continue;
            EXPECT_GE(
                Vector3::Distance(layout.Junctions()[junction].position, layout.Junctions()[other].position),
                100);
        }
    }
}

} // namespace
} // namespace kerbside
