#pragma once

#include <set>
#include <vector>

#include "core/Vector3.hpp"
#include "scenes/CityLayout.hpp"

namespace kerbside {

// Where the traffic's road nodes go, worked out from the city's layout before any object is made:
// every lane of every open street in both directions (its centre line from CityLayout::LaneOf),
// cut into nodes a few metres apart; at each junction the node at a lane's end leads on to the
// first nodes of the lanes a car may turn into (right from the kerb lane, left from the inner
// lane, straight on lane to lane); a closed district's entry street is kept up to a little short
// of its barrier and ends there in a dead end.
class RoadNodePlan {
  public:
    struct Settings {
        // Nodes along a lane lie at most this far apart.
        float nodeSpacing = 80;
        // The last node before a lane's end lies this far short of it: traffic slows down for a
        // junction only once it aims at the junction node. On an approach with lights it also keeps
        // the stop line free of node volumes, so that a car standing at red is not leaving one.
        float approachLength = 13;
        // A dead end in front of a barrier lies this far short of it.
        float barrierMargin = 6;
    };

    struct Node {
        Vector3 position;
        Vector3 direction; // of its lane
        int lane = 0;
        int next = -1;
        std::vector<int> connected;

        bool IsJunction() const { return !connected.empty(); }
        bool IsDeadEnd() const { return next < 0 && connected.empty(); }
    };

    enum class Turn { Straight, Right, Left };

    struct Lane {
        int segment = 0;
        int street = 0;
        bool forward = true;
        int laneIndex = 0;     // 0 at the kerb
        int fromJunction = -1; // -1 where the lane starts at a barrier
        int toJunction = -1;   // -1 where the lane ends at a barrier
        Vector3 start;
        Vector3 end;
        Vector3 direction;
        float length = 0;
        std::vector<int> nodes; // from start to end
        bool endsAtBarrier = false;
        Vector3 barrierPoint; // where the barrier crosses the lane (when it ends at one)

        int first() const { return nodes.front(); }
        int last() const { return nodes.back(); }
    };

    RoadNodePlan(const CityLayout& layout, const std::set<int>& openDistricts, Settings settings);
    RoadNodePlan(const CityLayout& layout, const std::set<int>& openDistricts)
        : RoadNodePlan(layout, openDistricts, Settings{}) {}

    const std::vector<Node>& Nodes() const { return m_nodes; }
    const std::vector<Lane>& Lanes() const { return m_lanes; }
    // Lanes ending at a junction, the ones a light stands over.
    std::vector<int> LanesInto(int junction) const;
    // How many included stretches of street meet at a junction.
    int Degree(int junction) const { return m_degree[junction]; }
    static Turn TurnBetween(Vector3 from, Vector3 to, bool& isUTurn);

    // Junctions where an avenue crosses another street with four long approaches, at least
    // `spacing` apart: the crossings that get traffic lights.
    static std::set<int> MainCrossings(const CityLayout& layout, const std::set<int>& openDistricts,
                                       float minApproach = 30, float spacing = 100);

  private:
    bool IsOpen(int district) const { return m_open.count(district) > 0; }
    void ChooseSegments(const CityLayout& layout);
    void AddLanes(const CityLayout& layout);
    void AddLane(const CityLayout& layout, int segment, bool forward, int laneIndex,
                 const CityLayout::Stop* stub);
    void PlaceNodes(int lane);
    void ConnectJunctions();

    const CityLayout* m_layout;
    std::set<int> m_open;
    Settings m_settings;
    std::vector<int> m_degree;
    std::vector<int> m_included;                   // by segment: 0 no, 1 whole, 2 entry stub
    std::vector<const CityLayout::Stop*> m_stubOf; // by segment
    std::vector<Lane> m_lanes;
    std::vector<Node> m_nodes;
};

} // namespace kerbside
