/*
 * Checks how a vehicle brain picks its way: CheckDist draws the node after the target while the
 * vehicle is near, and on arrival moves the target on. The tests hang next and connected nodes on
 * one target, move the vehicle or the target, call CheckDist directly and read NextTarget or
 * TargetNode. At a junction the draw is random, so shares are measured over many calls and
 * compared within a tolerance.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "TrafficFixture.hpp"

namespace kerbside::test {
namespace {

// A vehicle brain 30 m short of its target node: near enough to draw the node after it, too far
// to count as arrived.
class RouteChoice : public TrafficFixture {
  protected:
    void SetUp() override {
        TrafficFixture::SetUp();
        vehicle = &BareVehicle({0, 0, 0});
        target = &Node({0, 0, 30}, "Target");
        AiOf(*vehicle).TargetNode = *target;
    }

    // How often each node was drawn over `draws` frames' worth of route draws.
    std::map<const SceneObject*, double> Shares(int draws) {
        std::map<const SceneObject*, int> counts;
        for (int i = 0; i < draws; ++i) {
            // A direct call runs no frame, so the vehicle stays 30 m short and each call is a
            // fresh draw from the same position.
            AiOf(*vehicle).CheckDist();
            ++counts[AiOf(*vehicle).NextTarget.get()];
        }
        std::map<const SceneObject*, double> shares;
        for (auto [node, n] : counts)
            shares[node] = static_cast<double>(n) / draws;
        return shares;
    }

    SceneObject* vehicle = nullptr;
    SceneObject* target = nullptr;
};

// One set-up of the target node. The test walks shares with a running index, so it needs one entry
// per connection, plus one in front only when withNextNode is true; a shorter list would be read
// past its end.
struct ChoiceCase {
    const char* name;
    bool withNextNode;
    int connections;
    // Expected share of the next node, then of each connection in order.
    std::vector<double> shares;
};

class RouteChoiceShares : public RouteChoice, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(RouteChoiceShares, EachContinuationIsDrawnAtItsRate) {
    const ChoiceCase& c = GetParam();
    SceneObject* next = c.withNextNode ? &Node({0, 0, 60}, "Next") : nullptr;
    std::vector<SceneObject*> turns;
    for (int i = 0; i < c.connections; ++i)
        turns.push_back(&Node({30.f + 10 * i, 0, 30}, "Turn"));
    NodeOf(*target).NextNode = next;
    for (SceneObject* turn : turns)
        NodeOf(*target).ConnectedNode.emplace_back(turn);

    // With 30000 draws the standard deviation of a share is at most about 0.003, so the tolerance
    // of 0.015 is some five deviations wide and still tells 1/3 from 1/2.
    constexpr int kDraws = 30000;
    auto shares = Shares(kDraws);
    std::size_t expected = 0;
    if (next) {
        EXPECT_NEAR(shares[next], c.shares[expected++], 0.015) << "the next node";
    }
    for (std::size_t i = 0; i < turns.size(); ++i)
        EXPECT_NEAR(shares[turns[i]], c.shares[expected++], 0.015) << "connection " << i;
}

// Without a next node the last connection also takes the share that node would have had: two turns
// give 1/3 and 2/3, three give 0.25, 0.25 and 0.5.
INSTANTIATE_TEST_SUITE_P(
    JunctionsAndPlainNodes, RouteChoiceShares,
    ::testing::Values(ChoiceCase{"twoTurnsAndStraightOn", true, 2, {1 / 3.0, 1 / 3.0, 1 / 3.0}},
                      ChoiceCase{"twoTurnsNoStraight", false, 2, {1 / 3.0, 2 / 3.0}},
                      ChoiceCase{"oneTurnAndStraightOn", true, 1, {0.5, 0.5}},
                      ChoiceCase{"threeTurnsNoStraight", false, 3, {0.25, 0.25, 0.5}},
                      ChoiceCase{"plainNode", true, 0, {1.0}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RouteChoice, NothingIsDrawnFiftyMetresOrMoreFromTheTarget) {
    SceneObject& next = Node({0, 0, 80}, "Next");
    NodeOf(*target).NextNode = next;
    // Exactly 50 m must not draw, 49.9 m must. The far case runs first, while NextTarget is still
    // empty.
    target->transform().SetPosition({0, 0, 50});
    AiOf(*vehicle).CheckDist();
    EXPECT_FALSE(AiOf(*vehicle).NextTarget);
    target->transform().SetPosition({0, 0, 49.9f});
    AiOf(*vehicle).CheckDist();
    EXPECT_EQ(AiOf(*vehicle).NextTarget.get(), &next);
}

TEST_F(RouteChoice, AtAJunctionTheLastDrawDecidesTheWay) {
    SceneObject& straight = Node({0, 0, 60}, "Straight");
    SceneObject& turn = Node({30, 0, 30}, "Turn");
    NodeOf(*target).NextNode = straight;
    NodeOf(*target).ConnectedNode = {turn};
    AiOf(*vehicle).CheckDist();
    // Kept aside because the arriving call must take this very node; a fresh draw between straight
    // on and one turn would agree only half the time.
    SceneObject* drawn = AiOf(*vehicle).NextTarget.get();
    ASSERT_NE(drawn, nullptr);
    vehicle->transform().SetPosition({0, 0, 10}); // 20 m short: within DistanceApart
    AiOf(*vehicle).CheckDist();
    EXPECT_EQ(AiOf(*vehicle).TargetNode.get(), drawn);
}

TEST_F(RouteChoice, OnArrivalAPlainNodeLeadsToItsNextNodeAndADeadEndKeepsTheTarget) {
    SceneObject& next = Node({0, 0, 200}, "Next");
    NodeOf(*target).NextNode = next;
    vehicle->transform().SetPosition({0, 0, 10});
    AiOf(*vehicle).CheckDist();
    EXPECT_EQ(AiOf(*vehicle).TargetNode.get(), &next);

    // The vehicle is still 20 m from the old target, so this call arrives again, now with neither
    // a next node nor a connection to go to.
    AiOf(*vehicle).TargetNode = *target;
    NodeOf(*target).NextNode.reset();
    AiOf(*vehicle).CheckDist();
    EXPECT_EQ(AiOf(*vehicle).TargetNode.get(), target);
}

TEST_F(RouteChoice, ArrivalIsJustInsideTheSquaredDistance) {
    SceneObject& next = Node({0, 0, 200}, "Next");
    NodeOf(*target).NextNode = next;
    // Read from the brain, so the test follows a changed distance. The vehicle is put 0.01 m
    // outside it, where the target must stay, then 0.01 m inside, where it must move on.
    const float apart = AiOf(*vehicle).DistanceApart;
    vehicle->transform().SetPosition({0, 0, 30 - apart - 0.01f});
    AiOf(*vehicle).CheckDist();
    EXPECT_EQ(AiOf(*vehicle).TargetNode.get(), target);
    vehicle->transform().SetPosition({0, 0, 30 - apart + 0.01f});
    AiOf(*vehicle).CheckDist();
    EXPECT_EQ(AiOf(*vehicle).TargetNode.get(), &next);
}

} // namespace
} // namespace kerbside::test
