#pragma once

#include "core/Vector3.hpp"
#include "scenes/CityLayout.hpp"

#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace kerbside {

// The drivable streets of the city as a graph of kerb lanes, for routes that a car can follow
// on its own side of the road and a minimap can draw. Built for one set of open districts: the
// streets of a closed district are left out, except the stretch of its entry street up to the
// barrier, where a car can drive up to the stop and turn back.
class StreetGraph {
  public:
    // One direction of travel along one stretch of street, in the lane at the kerb. It starts
    // and ends at the edges of the junction boxes; at a dead end it runs to the end.
    struct Lane {
        int segment = 0; // index into CityLayout::Segments()
        int street = 0;
        bool forward = true;   // from the segment's first junction to its second
        int fromJunction = -1; // -1 where the lane begins at a barrier
        int toJunction = -1;   // -1 where the lane ends at a barrier
        Vector3 start;
        Vector3 end;
        Vector3 direction;
        float length = 0;
    };

    // A position brought onto a lane.
    struct LanePoint {
        int lane = -1;
        float along = 0;    // metres from the lane's start
        Vector3 point;      // on the lane's centre line
        float distance = 0; // from the position to `point`, on the ground
    };

    struct Route {
        std::vector<Vector3> waypoints; // on the ground, from the start's lane point to the goal's
        std::vector<int> lanes;         // the lanes driven, in order
        float length = 0;               // metres along the waypoints
    };

    // A route's ends must lie this close to a lane they can see (through no wall or closed
    // barrier); the car stands on a street or the ball square.
    float maxSnapDistance = 40;

    // District 0, the centre, is always open.
    StreetGraph(const CityLayout& layout, const std::set<int>& openDistricts);

    const std::vector<Lane>& Lanes() const { return m_lanes; }
    bool IsOpen(int district) const { return m_open.count(district) > 0; }

    // The nearest lane to a position that can be reached without passing a wall or a closed
    // district's barrier. With a heading, only lanes running within 90 degrees of it are
    // considered (a car is put on its own side of the road), unless there are none.
    std::optional<LanePoint> NearestLane(Vector3 position, std::optional<float> headingDegrees = {}) const;

    // The shortest drive from one position to another along the kerb lanes, turning only at
    // junctions and turning round only at dead ends and barriers. Each end is first brought onto
    // its nearest lane (using the heading when given); empty when the goal cannot be reached.
    std::optional<Route> FindRoute(Vector3 from, Vector3 to, std::optional<float> fromHeading = {},
                                   std::optional<float> toHeading = {}) const;

  private:
    // A way on from the end of one lane into the start of another, through a junction or a
    // turn at a dead end.
    struct Onward {
        int lane = 0;
        float cost = 0;
    };

    void AddLanes(const CityLayout& layout);
    void AddLane(const CityLayout& layout, int segment, bool forward, std::optional<int> outerJunction);
    void ConnectAtJunctions();
    void ConnectTurnsAtBarriers();
    bool IsDeadEnd(int junction) const { return m_segmentsAt[junction] == 1; }
    bool Blocked(Vector3 from, Vector3 to) const;
    Vector3 TurnApex(int from, int to) const;
    void AppendTurn(std::vector<Vector3>& points, int from, int to) const;

    std::set<int> m_open;
    std::vector<int> m_segmentsAt; // by junction: how many included stretches of street meet there
    std::vector<Lane> m_lanes;
    std::vector<float> m_laneOffsets;          // by lane: distance of the lane from the street's centre line
    std::vector<std::vector<Onward>> m_onward; // by lane
    std::vector<std::pair<Vector3, Vector3>> m_obstacles; // walls and the barriers of closed districts
};

} // namespace kerbside
