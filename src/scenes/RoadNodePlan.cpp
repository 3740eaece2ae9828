/*
 * Turns the city layout into a graph of lanes and driving nodes for the open districts. The
 * constructor runs three steps that depend on each other: choose the street segments, cut them
 * into directed lanes with nodes, then link the lanes' last nodes across junctions. Lanes and
 * nodes refer to each other by index, so the vectors can grow while the plan is built. A junction
 * of -1 marks a lane end at a closed district's barrier. MainCrossings builds a plan of its own
 * and picks large junctions from it.
 */
#include "scenes/RoadNodePlan.hpp"

#include <algorithm>
#include <cmath>

namespace kerbside {
namespace {

Vector3 Ground(Vector3 v) {
    return {v.x, 0, v.z};
}
float Dot2(Vector3 a, Vector3 b) {
    return a.x * b.x + a.z * b.z;
}

// Beyond this share of a right angle a change of direction counts as a turn.
constexpr float kTurnSine = 0.35f;

} // namespace

// The plan keeps a pointer to the layout, so the layout must outlive it.
RoadNodePlan::RoadNodePlan(const CityLayout& layout, const std::set<int>& openDistricts, Settings settings)
    : m_layout(&layout), m_open(openDistricts), m_settings(settings), m_degree(layout.Junctions().size(), 0) {
    // District 0 counts as open whatever the caller passes.
    m_open.insert(0);
    ChooseSegments(layout);
    AddLanes(layout);
    ConnectJunctions();
}

void RoadNodePlan::ChooseSegments(const CityLayout& layout) {
    const auto& segments = layout.Segments();
    // 0 leaves a segment out, 1 takes it whole, 2 takes it as a stub cut short at a barrier.
    // m_stubOf is set only for stubs.
    m_included.assign(segments.size(), 0);
    m_stubOf.assign(segments.size(), nullptr);
    for (std::size_t s = 0; s < segments.size(); ++s) {
        if (!IsOpen(layout.Streets()[segments[s].street].district))
            continue;
        m_included[s] = 1;
        ++m_degree[segments[s].from];
        ++m_degree[segments[s].to];
    }
    // A closed district keeps its entry street up to the barrier when an open street reaches it.
    for (const auto& district : layout.Districts()) {
        if (!district.stop || IsOpen(district.number))
            continue;
        const CityLayout::Stop& stop = *district.stop;
        // Needs the degrees from the loop above: zero means that no chosen street reaches the
        // barrier's outer junction, and a stub there would be cut off from the network.
        if (m_degree[stop.outerJunction] == 0)
            continue;
        for (std::size_t s = 0; s < segments.size(); ++s) {
            if (segments[s].street != stop.entryStreet)
                continue;
            m_included[s] = 2;
            m_stubOf[s] = &stop;
            // Only the outer junction gains a degree, since the stub's lanes stop short of the
            // inner one.
            ++m_degree[stop.outerJunction];
        }
    }
}

void RoadNodePlan::AddLanes(const CityLayout& layout) {
    const auto& segments = layout.Segments();
    for (std::size_t s = 0; s < segments.size(); ++s) {
        if (!m_included[s])
            continue;
        // The lane count is per direction, so a street with 2 lanes yields 4 Lane entries for each
        // segment.
        const int lanes = layout.Streets()[segments[s].street].lanes;
        for (bool forward : {true, false})
            for (int k = 0; k < lanes; ++k)
                AddLane(layout, static_cast<int>(s), forward, k, m_stubOf[s]);
    }
}

void RoadNodePlan::AddLane(const CityLayout& layout, int segment, bool forward, int laneIndex,
                           const CityLayout::Stop* stub) {
    const CityLayout::Segment& seg = layout.Segments()[segment];
    const CityLayout::LaneLine line = layout.LaneOf(segment, forward, laneIndex);
    Lane lane;
    lane.segment = segment;
    lane.street = seg.street;
    lane.forward = forward;
    lane.laneIndex = laneIndex;
    lane.fromJunction = forward ? seg.from : seg.to;
    lane.toJunction = forward ? seg.to : seg.from;
    lane.start = Ground(line.start);
    lane.end = Ground(line.end);
    if (stub) {
        // Measured from the outer junction, along the entry street.
        const Vector3 outer = Ground(layout.Junctions()[stub->outerJunction].position);
        const Vector3 inward =
            (Ground(layout
                        .Junctions()[lane.fromJunction == stub->outerJunction ? lane.toJunction
                                                                              : lane.fromJunction]
                        .position) -
             outer)
                .normalized();
        // Lanes stop one margin before the barrier. With a barrier at 40 and a margin of 5 the cut
        // is at 35, and a point 50 along moves back by 15. It moves only along the street, so it
        // keeps its sideways place in the lane.
        const float cut = stub->barrierDistance - m_settings.barrierMargin;
        auto clampToCut = [&](Vector3 p) {
            const float along = Dot2(p - outer, inward);
            return along > cut ? p - inward * (along - cut) : p;
        };
        // A lane leaving the outer junction loses its end, one coming out of the district loses
        // its start. The -1 keeps that end from being matched with a real junction later.
        if (lane.fromJunction == stub->outerJunction) {
            lane.end = clampToCut(lane.end);
            lane.barrierPoint = lane.end + inward * m_settings.barrierMargin;
            lane.toJunction = -1;
            lane.endsAtBarrier = true;
        } else {
            lane.start = clampToCut(lane.start);
            lane.fromJunction = -1;
        }
    }
    const Vector3 along = lane.end - lane.start;
    lane.length = along.magnitude();
    // A lane of no length would divide by zero, so it takes its direction from the uncut line.
    lane.direction =
        lane.length > 0 ? along / lane.length : (Ground(line.end) - Ground(line.start)).normalized();
    // Stored before its nodes are placed, because PlaceNodes writes the node indices into the
    // stored lane and not into this local copy.
    m_lanes.push_back(lane);
    PlaceNodes(static_cast<int>(m_lanes.size()) - 1);
}

// Puts nodes at the lane's start, at even steps up to the approach, and at its end. With a length
// of 60, a spacing of 20 and an approach of 12, the approach starts at 48, which makes 3 pieces:
// nodes at 0, 16, 32, 48 and 60. A lane shorter than 0.5 gets just the first node, so no lane is
// left without one.
void RoadNodePlan::PlaceNodes(int laneNumber) {
    Lane& lane = m_lanes[laneNumber];
    std::vector<float> places{0.f};
    const float approachStart = lane.length - m_settings.approachLength;
    // Room for a node before the approach, clear of the lane's first node.
    if (approachStart > m_settings.nodeSpacing / 3) {
        const int pieces = std::max(1, static_cast<int>(std::ceil(approachStart / m_settings.nodeSpacing)));
        for (int i = 1; i <= pieces; ++i)
            places.push_back(approachStart * static_cast<float>(i) / pieces);
    }
    if (lane.length >= 0.5f)
        places.push_back(lane.length);
    for (float s : places) {
        Node node;
        node.position = lane.start + lane.direction * s;
        node.direction = lane.direction;
        node.lane = laneNumber;
        // Chains the nodes within the lane. The last one gets its successor in ConnectJunctions,
        // if there is one.
        if (!lane.nodes.empty())
            m_nodes[lane.nodes.back()].next = static_cast<int>(m_nodes.size());
        lane.nodes.push_back(static_cast<int>(m_nodes.size()));
        m_nodes.push_back(node);
    }
}

// For unit directions the sideways part is the sine of the angle, so a bend of up to about 20
// degrees is still straight on. A reversal has a small sine too: it is returned as Straight with
// isUTurn set, so callers must check the flag first.
RoadNodePlan::Turn RoadNodePlan::TurnBetween(Vector3 from, Vector3 to, bool& isUTurn) {
    const Vector3 right = CityLayout::RightOf(from);
    const float side = Dot2(to, right);
    isUTurn = false;
    if (side > kTurnSine)
        return Turn::Right;
    if (side < -kTurnSine)
        return Turn::Left;
    isUTurn = Dot2(to, from) < 0;
    return Turn::Straight;
}

std::vector<int> RoadNodePlan::LanesInto(int junction) const {
    std::vector<int> into;
    for (std::size_t l = 0; l < m_lanes.size(); ++l)
        if (m_lanes[l].toJunction == junction)
            into.push_back(static_cast<int>(l));
    return into;
}

// Each lane's last node leads straight on when it can, and lists the turns as its connections.
void RoadNodePlan::ConnectJunctions() {
    const auto& streets = m_layout->Streets();
    // Runs after the lanes are all in place, as any lane may lead into any other by the index of
    // its first node.
    for (Lane& in : m_lanes) {
        if (in.toJunction < 0)
            continue;
        const int inLanes = streets[in.street].lanes;
        std::vector<int> straight, right, left;
        for (const Lane& out : m_lanes) {
            // Going back along the same segment is ruled out here, whatever the angle.
            if (out.fromJunction != in.toJunction || out.segment == in.segment)
                continue;
            bool uTurn = false;
            const Turn turn = TurnBetween(in.direction, out.direction, uTurn);
            if (uTurn)
                continue;
            const int outLanes = streets[out.street].lanes;
            switch (turn) {
            case Turn::Right:
                // Right turns go from kerb lane to kerb lane, left turns from the innermost lane
                // to the innermost, so turning paths do not cut across lanes of their own
                // direction.
                if (in.laneIndex == 0 && out.laneIndex == 0)
                    right.push_back(out.first());
                break;
            case Turn::Left:
                if (in.laneIndex == inLanes - 1 && out.laneIndex == outLanes - 1)
                    left.push_back(out.first());
                break;
            case Turn::Straight:
                // Keeps the lane number where it can. Going from 2 lanes to 1, both lanes lead
                // into lane 0.
                if (out.laneIndex == std::min(in.laneIndex, outLanes - 1))
                    straight.push_back(out.first());
                break;
            }
        }
        std::vector<int> options;
        // The order sets the preference: the first option becomes `next`, the rest `connected`.
        // Where no road goes straight on, a right turn takes its place; with no option at all the
        // node keeps its default `next`.
        for (const auto* group : {&straight, &right, &left})
            options.insert(options.end(), group->begin(), group->end());
        if (options.empty())
            continue;
        Node& end = m_nodes[in.last()];
        end.next = options.front();
        end.connected.assign(options.begin() + 1, options.end());
    }
}

// Picks junctions with four arms, at least one incoming street of two or more lanes per direction,
// and long approaches from real junctions throughout, so a stub from a barrier rules a junction
// out.
std::set<int> RoadNodePlan::MainCrossings(const CityLayout& layout, const std::set<int>& openDistricts,
                                          float minApproach, float spacing) {
    RoadNodePlan plan(layout, openDistricts);
    std::set<int> chosen;
    const auto& streets = layout.Streets();
    for (std::size_t j = 0; j < layout.Junctions().size(); ++j) {
        const int junction = static_cast<int>(j);
        if (plan.Degree(junction) != 4)
            continue;
        const std::vector<int> into = plan.LanesInto(junction);
        // Starts false for a junction that no lane enters; otherwise a single short approach is
        // enough to turn it false.
        bool onAvenue = false, longApproaches = !into.empty();
        for (int l : into) {
            const Lane& lane = plan.Lanes()[l];
            onAvenue = onAvenue || streets[lane.street].lanes >= 2;
            longApproaches = longApproaches && lane.length >= minApproach && lane.fromJunction >= 0;
        }
        if (!onAvenue || !longApproaches)
            continue;
        const Vector3 at = layout.Junctions()[j].position;
        // Junctions are taken in index order and earlier picks win: with a spacing of 100 and two
        // candidates 80 apart, the lower index stays and the other is dropped. At exactly the
        // spacing both stay.
        const bool crowded = std::any_of(chosen.begin(), chosen.end(), [&](int other) {
            return Vector3::Distance(layout.Junctions()[other].position, at) < spacing;
        });
        if (!crowded)
            chosen.insert(junction);
    }
    return chosen;
}

} // namespace kerbside
