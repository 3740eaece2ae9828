/*
 * Turns the open part of a city layout into a graph of one-way lanes and finds the cheapest drive
 * through it. The constructor collects obstacles, builds the lanes and then links each lane's end
 * to those that can follow; the links are indices into the lane list, so the lanes must be
 * complete first. FindRoute snaps both ends to lanes through NearestLane, runs an A* search over
 * the links and turns the lanes it finds into waypoints, with extra points at the turns. Distances
 * and crossings are worked out on x and z alone.
 */
#include "scenes/StreetGraph.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace kerbside {

namespace {

// A car turning back at a barrier stops this far short of it.
constexpr float barrierMargin = 1.f;

// Zero when the two directions are parallel, which the callers test before dividing by it.
float Cross2(Vector3 a, Vector3 b) {
    return a.x * b.z - a.z * b.x;
}
float Dot2(Vector3 a, Vector3 b) {
    return a.x * b.x + a.z * b.z;
}
float GroundDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
Vector3 Ground(Vector3 v) {
    return {v.x, 0, v.z};
}

} // namespace

StreetGraph::StreetGraph(const CityLayout& layout, const std::set<int>& openDistricts)
    : m_open(openDistricts), m_segmentsAt(layout.Junctions().size(), 0) {
    // District 0 counts as open whatever the caller passes, and this has to happen before the
    // first question about an open district.
    m_open.insert(0);
    for (const auto& wall : layout.Walls())
        m_obstacles.emplace_back(wall.start, wall.end);
    // The barrier of a closed district blocks like a wall; once the district is open it is no
    // obstacle.
    for (const auto& district : layout.Districts())
        if (district.stop && !IsOpen(district.number))
            m_obstacles.emplace_back(district.stop->barrierStart, district.stop->barrierEnd);
    AddLanes(layout);
    m_onward.resize(m_lanes.size());
    ConnectAtJunctions();
    ConnectTurnsAtBarriers();
}

// Each segment gives two lanes, one per direction. Segments in open districts are counted at both
// their junctions before the first lane is built; those of closed districts are not counted, so a
// zero means that no open street meets there.
void StreetGraph::AddLanes(const CityLayout& layout) {
    const auto& segments = layout.Segments();
    std::vector<bool> included(segments.size(), false);
    for (std::size_t s = 0; s < segments.size(); ++s) {
        if (!IsOpen(layout.Streets()[segments[s].street].district))
            continue;
        included[s] = true;
        ++m_segmentsAt[segments[s].from];
        ++m_segmentsAt[segments[s].to];
    }
    for (std::size_t s = 0; s < segments.size(); ++s) {
        if (!included[s])
            continue;
        AddLane(layout, static_cast<int>(s), true, std::nullopt);
        AddLane(layout, static_cast<int>(s), false, std::nullopt);
    }
    // A closed district keeps the open end of its entry street, up to the barrier, as long as
    // that end is reachable from an open street.
    for (const auto& district : layout.Districts()) {
        if (!district.stop || IsOpen(district.number))
            continue;
        const auto& stop = *district.stop;
        if (m_segmentsAt[stop.outerJunction] == 0)
            continue;
        // AddLane takes a lane that does not begin at the outer junction to be the one coming back
        // to it, so this relies on the entry street being a single segment that ends there.
        for (std::size_t s = 0; s < segments.size(); ++s) {
            if (segments[s].street != stop.entryStreet)
                continue;
            AddLane(layout, static_cast<int>(s), true, stop.outerJunction);
            AddLane(layout, static_cast<int>(s), false, stop.outerJunction);
        }
    }
}

// `from` and `to` are distances along the segment from the junction the lane leaves, so the
// clearances at the two ends swap for the backward lane. The two junctions must lie apart, as the
// direction is divided by their distance. An outer junction means that a barrier cuts the segment.
void StreetGraph::AddLane(const CityLayout& layout, int segment, bool forward,
                          std::optional<int> outerJunction) {
    const auto& seg = layout.Segments()[segment];
    const auto& street = layout.Streets()[seg.street];
    Lane lane;
    lane.segment = segment;
    lane.street = seg.street;
    lane.forward = forward;
    lane.fromJunction = forward ? seg.from : seg.to;
    lane.toJunction = forward ? seg.to : seg.from;
    const Vector3 a = Ground(layout.Junctions()[lane.fromJunction].position);
    const Vector3 b = Ground(layout.Junctions()[lane.toJunction].position);
    const float length = GroundDistance(a, b);
    lane.direction = (b - a) / length;
    const float offset = street.LaneOffset(0);
    // A lane that ends in a dead end stops short so the turn round fits inside the street.
    float from = IsDeadEnd(lane.fromJunction) ? offset : (forward ? seg.clearFrom : seg.clearTo);
    float to = length - (IsDeadEnd(lane.toJunction) ? offset : (forward ? seg.clearTo : seg.clearFrom));
    if (outerJunction) {
        const auto& stop = *layout.FindDistrict(street.district)->stop;
        // The lane offset is taken off as well because the turn bulges forward by that much. With
        // the barrier at 40 m and an offset of 2, lanes end at 37 and the top of the turn reaches
        // 39, just the margin short of the barrier.
        const float cut = stop.barrierDistance - barrierMargin - offset; // from the outer junction
        // On a 100 m segment with that cut of 37, the lane in stops at 37 and the lane back starts
        // at 100 - 37 = 63, level with it. The end at the barrier gets junction -1, which keeps
        // ConnectAtJunctions away and marks it for ConnectTurnsAtBarriers.
        if (lane.fromJunction == *outerJunction) {
            to = std::min(to, cut);
            lane.toJunction = -1;
        } else {
            from = std::max(from, length - cut);
            lane.fromJunction = -1;
        }
        // Too little street is left before the barrier to drive on, or none at all, which would
        // give a negative length.
        if (to - from < 1.f)
            return;
    }
    const Vector3 right = CityLayout::RightOf(lane.direction);
    lane.start = a + lane.direction * from + right * offset;
    lane.end = a + lane.direction * to + right * offset;
    lane.length = to - from;
    // The two lists share their index, so they must grow together.
    m_lanes.push_back(lane);
    m_laneOffsets.push_back(offset);
}

void StreetGraph::ConnectAtJunctions() {
    for (std::size_t e = 0; e < m_lanes.size(); ++e) {
        const int junction = m_lanes[e].toJunction;
        if (junction < 0)
            continue;
        for (std::size_t f = 0; f < m_lanes.size(); ++f) {
            if (m_lanes[f].fromJunction != junction)
                continue;
            // Both lanes of a segment meet at its junction, so without this test a car could turn
            // round at any crossing; it may do so only at a dead end.
            const bool turnBack = m_lanes[f].segment == m_lanes[e].segment;
            if (turnBack && !IsDeadEnd(junction))
                continue;
            // Turning back costs more than the plain gap: with an offset of 2 the ends are 4 m
            // apart and the cost is 1.6 × 4 + 2 = 8.4. No link may cost less than the straight
            // distance, or the estimate in FindRoute could be too high and the search could miss
            // the best route.
            const float cost =
                turnBack ? 1.6f * GroundDistance(m_lanes[e].end, m_lanes[f].start) + m_laneOffsets[e]
                         : GroundDistance(m_lanes[e].end, m_lanes[f].start);
            m_onward[e].push_back({static_cast<int>(f), cost});
        }
    }
}

void StreetGraph::ConnectTurnsAtBarriers() {
    for (std::size_t e = 0; e < m_lanes.size(); ++e) {
        if (m_lanes[e].toJunction >= 0)
            continue;
        // Matching on the segment pairs the lane in with the lane back at the same barrier, not
        // with one at another closed district.
        for (std::size_t f = 0; f < m_lanes.size(); ++f)
            if (f != e && m_lanes[f].fromJunction < 0 && m_lanes[f].segment == m_lanes[e].segment)
                m_onward[e].push_back(
                    {static_cast<int>(f),
                     1.6f * GroundDistance(m_lanes[e].end, m_lanes[f].start) + m_laneOffsets[e]});
    }
}

std::optional<StreetGraph::LanePoint> StreetGraph::NearestLane(Vector3 position,
                                                               std::optional<float> headingDegrees) const {
    const Vector3 heading = headingDegrees ? CityLayout::HeadingDirection(*headingDegrees) : Vector3{};
    // The first pass takes only lanes that run with the heading; a lane square to it is refused.
    // If none of them can be reached, the second pass accepts any direction. Without a heading it
    // is the only pass.
    for (int pass = headingDegrees ? 0 : 1; pass < 2; ++pass) {
        std::vector<LanePoint> candidates;
        for (std::size_t i = 0; i < m_lanes.size(); ++i) {
            const Lane& lane = m_lanes[i];
            if (pass == 0 && Dot2(lane.direction, heading) <= 0)
                continue;
            const float along = std::clamp(Dot2(position - lane.start, lane.direction), 0.f, lane.length);
            const Vector3 point = lane.start + lane.direction * along;
            candidates.push_back({static_cast<int>(i), along, point, GroundDistance(position, point)});
        }
        // The whole list is sorted because the closest lane may lie behind a wall, and then the
        // next one has to be tried. Distance is not limited here; FindRoute does that.
        std::sort(candidates.begin(), candidates.end(),
                  [](const LanePoint& a, const LanePoint& b) { return a.distance < b.distance; });
        for (const auto& candidate : candidates)
            if (!Blocked(position, candidate.point))
                return candidate;
    }
    return std::nullopt;
}

// Solves from + r·t = a + s·u; the two pieces cross when both t and u lie within 0 to 1, ends
// included. Going from (0, 0) to (10, 0) past a wall from (4, -3) to (4, 3) gives t = 0.4 and u =
// 0.5, so it is blocked. Parallel pieces are passed over, and so is a position already on the
// lane, where r is zero.
bool StreetGraph::Blocked(Vector3 from, Vector3 to) const {
    const Vector3 r = Ground(to - from);
    for (const auto& [a, b] : m_obstacles) {
        const Vector3 s = Ground(b - a);
        const float denominator = Cross2(r, s);
        if (std::fabs(denominator) < 1e-9f)
            continue;
        const float t = Cross2(Ground(a - from), s) / denominator;
        const float u = Cross2(Ground(a - from), r) / denominator;
        if (t >= 0 && t <= 1 && u >= 0 && u <= 1)
            return true;
    }
    return false;
}

std::optional<StreetGraph::Route> StreetGraph::FindRoute(Vector3 from, Vector3 to,
                                                         std::optional<float> fromHeading,
                                                         std::optional<float> toHeading) const {
    const auto start = NearestLane(from, fromHeading);
    const auto goal = NearestLane(to, toHeading);
    if (!start || !goal || start->distance > maxSnapDistance || goal->distance > maxSnapDistance)
        return std::nullopt;

    // Costs are metres driven; a lane's cost is counted up to its end. The start and the goal are
    // points inside their lanes, so they are handled outside the lane nodes.
    constexpr int viaStart = -1, direct = -2, none = -3;
    const float infinity = std::numeric_limits<float>::infinity();
    std::vector<float> cost(m_lanes.size(), infinity);
    std::vector<int> parent(m_lanes.size(), none);
    float goalCost = infinity;
    int goalParent = none;

    using Entry = std::pair<float, int>; // estimated total, lane (or -1 for the goal)
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    auto heuristic = [&](int lane) { return GroundDistance(m_lanes[lane].end, goal->point); };
    // Takes the cost at the lane's start. If the goal lies on this lane, only the part up to it is
    // added; the lane is still entered as a node as well, since a route may run through its whole
    // length.
    auto enter = [&](int lane, float costAtStart, int previous) {
        if (lane == goal->lane && costAtStart + goal->along < goalCost) {
            goalCost = costAtStart + goal->along;
            goalParent = previous;
            open.push({goalCost, -1});
        }
        const float atEnd = costAtStart + m_lanes[lane].length;
        if (atEnd < cost[lane]) {
            cost[lane] = atEnd;
            parent[lane] = previous;
            open.push({atEnd + heuristic(lane), lane});
        }
    };

    // This holds only if the goal is ahead. A goal behind the car on the same lane has to be
    // reached by driving round and entering the lane again, so the lane then appears twice in the
    // route.
    if (start->lane == goal->lane && goal->along >= start->along) {
        goalCost = goal->along - start->along;
        goalParent = direct;
        open.push({goalCost, -1});
    }
    const float leaveStart = m_lanes[start->lane].length - start->along;
    for (const auto& onward : m_onward[start->lane])
        enter(onward.lane, leaveStart + onward.cost, viaStart);

    while (!open.empty()) {
        // The lowest estimate comes first, and on a tie the goal's -1 goes before any lane.
        const auto [estimate, lane] = open.top();
        open.pop();
        if (lane < 0)
            break; // the goal: nothing left in the queue can beat it
        // The queue cannot lower an entry, so a cheaper way to a lane is pushed as a second one
        // and the older, dearer one is dropped here.
        if (estimate > cost[lane] + heuristic(lane) + 1e-3f)
            continue; // a stale entry
        for (const auto& onward : m_onward[lane])
            enter(onward.lane, cost[lane] + onward.cost, lane);
    }
    if (goalParent == none)
        return std::nullopt;

    std::vector<int> lanes{goal->lane};
    // Walks back from the lane before the goal to the start. A direct route has no lane before it,
    // and adding the start lane would list the same lane twice.
    if (goalParent != direct) {
        for (int lane = goalParent; lane != viaStart; lane = parent[lane])
            lanes.push_back(lane);
        lanes.push_back(start->lane);
    }
    std::reverse(lanes.begin(), lanes.end());

    Route route;
    route.lanes = lanes;
    route.waypoints.push_back(start->point);
    for (std::size_t i = 0; i + 1 < lanes.size(); ++i) {
        route.waypoints.push_back(m_lanes[lanes[i]].end);
        AppendTurn(route.waypoints, lanes[i], lanes[i + 1]);
        route.waypoints.push_back(m_lanes[lanes[i + 1]].start);
    }
    route.waypoints.push_back(goal->point);
    // Points that coincide (a lane point at a lane's very end) add nothing to follow or draw.
    route.waypoints.erase(std::unique(route.waypoints.begin(), route.waypoints.end(),
                                      [](Vector3 a, Vector3 b) { return GroundDistance(a, b) < 0.01f; }),
                          route.waypoints.end());
    // The length is measured along the waypoints, so it can differ from the search cost: the turn
    // that cost 8.4 is drawn as two legs of about 2.83 m.
    for (std::size_t i = 0; i + 1 < route.waypoints.size(); ++i)
        route.length += GroundDistance(route.waypoints[i], route.waypoints[i + 1]);
    return route;
}

// The point lies ahead of the middle of the gap by half its width: for ends 4 m apart, 2 m further
// on. At a dead end, where lanes stop one offset short, that reaches just as far as the junction.
Vector3 StreetGraph::TurnApex(int from, int to) const {
    const Vector3 p = m_lanes[from].end, q = m_lanes[to].start;
    return (p + q) * 0.5f + m_lanes[from].direction * (GroundDistance(p, q) * 0.5f);
}

void StreetGraph::AppendTurn(std::vector<Vector3>& points, int from, int to) const {
    const Lane& in = m_lanes[from];
    const Lane& out = m_lanes[to];
    if (in.segment == out.segment) { // turning round
        points.push_back(TurnApex(from, to));
        return;
    }
    // Nearly parallel lanes are joined directly, which also keeps the division by the sine from
    // blowing up.
    const float sine = Cross2(in.direction, out.direction);
    if (std::fabs(sine) < 0.1f)
        return; // straight on
    // A quadratic curve through the corner where the two lane lines meet.
    const float t = Cross2(out.start - in.end, out.direction) / sine;
    // A corner behind the lane's end or very far ahead would pull the curve out of shape, so the
    // two ends are joined straight instead.
    if (t <= 0 || t > 60)
        return;
    const Vector3 corner = in.end + in.direction * t;
    // FindRoute adds the two ends itself, so only points between them are given. From (0, 0)
    // heading along x to (6, 6) heading along z, the corner is (6, 0) and the middle point (4.5,
    // 1.5).
    for (float u : {0.25f, 0.5f, 0.75f})
        points.push_back(in.end * ((1 - u) * (1 - u)) + corner * (2 * u * (1 - u)) + out.start * (u * u));
}

} // namespace kerbside
