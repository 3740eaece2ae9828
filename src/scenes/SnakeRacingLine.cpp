/*
 * Planning runs in two stages: the scene is scanned for gates and crates within range, then both
 * lists become one list of points sorted by distance ahead. The gates must be found and sorted
 * first, because a crate's passing side comes from the first gate beyond it. The finished line
 * starts at the car's own position and holds at least two points.
 */
#include "scenes/SnakeRacingLine.hpp"

#include <algorithm>

#include "core/Engine.hpp"
#include "physics/BoxCollider.hpp"
#include "scenes/SnakeTrackQuery.hpp"
#include "snake/CrashZone.hpp"
#include "snake/Stick.hpp"

namespace kerbside {
namespace {

// A gate counts from half a metre ahead: the one being driven through is behind the car already.
constexpr float kGateBehind = -0.5f;
// A crate just passed still steers the car round its back end.
constexpr float kCrateBehind = 3;
// The line leaves a crate's side this far before and after it.
constexpr float kCrateLeadMetres = 3;
constexpr float kCrateClearance = 1.5f;

// Accepts distances from -behind up to within. A negative `behind` moves the near limit forward:
// -0.5 admits gates from 0.5 m ahead, while 3 keeps crates until they are 3 m back.
bool InWindow(float ahead, float within, float behind) {
    return ahead >= -behind && ahead <= within;
}

Vector3 WorldCentre(const BoxCollider& collider) {
    return collider.gameObject().transform().TransformPoint(collider.center);
}

} // namespace

// The trigger of each standing stick ahead, nearest first (a stick with several enabled triggers
// is known by its last one).
void SnakeRacingLine::FindGates(const Engine& engine, Vector3 from, float within) {
    m_gates.clear();
    engine.ForEachComponent<Stick>([&](Stick& stick) {
        const BoxCollider* trigger = nullptr;
        for (const auto& component : stick.gameObject().components())
            if (auto* box = dynamic_cast<const BoxCollider*>(component.get());
                box && box->enabled && box->isTrigger)
                trigger = box;
        if (!trigger)
            return;
        const Vector3 centre = WorldCentre(*trigger);
        const float ahead = SnakeTrackQuery::DistanceAhead(from, centre);
        if (InWindow(ahead, within, kGateBehind))
            m_gates.push_back({ahead, centre});
    });
    std::sort(m_gates.begin(), m_gates.end(),
              [](const Point& a, const Point& b) { return a.ahead < b.ahead; });
}

void SnakeRacingLine::FindCrates(const Engine& engine, Vector3 from, float within) {
    m_crates.clear();
    engine.ForEachComponent<CrashZone>([&](CrashZone& crate) {
        // Each enabled trigger box makes its own entry here, unlike a stick, which yields one gate
        // at most.
        for (const auto& component : crate.gameObject().components()) {
            auto* box = dynamic_cast<const BoxCollider*>(component.get());
            if (!box || !box->enabled || !box->isTrigger)
                continue;
            const Vector3 centre = WorldCentre(*box);
            const float ahead = SnakeTrackQuery::DistanceAhead(from, centre);
            const Vector3 size = Vector3::Scale(box->size, box->gameObject().transform().lossyScale());
            if (InWindow(ahead, within, kCrateBehind))
                m_crates.push_back({ahead, centre, size.z});
        }
    });
    std::sort(m_crates.begin(), m_crates.end(),
              [](const Crate& a, const Crate& b) { return a.ahead < b.ahead; });
}

// The result refers to a member that the next call overwrites, so a caller that needs the line
// longer must copy it.
const std::vector<Vector3>& SnakeRacingLine::Plan(const Engine& engine, Vector3 from, float within) {
    FindGates(engine, from, within);
    FindCrates(engine, from, within);
    m_points.clear();
    m_points.insert(m_points.end(), m_gates.begin(), m_gates.end());
    for (const Crate& crate : m_crates) {
        const Vector3 c = crate.centre;
        // With no gate beyond the crate this stays 0, so the crate is passed on the side of the
        // road's centre line.
        float nextGateZ = 0;
        for (const Point& gate : m_gates)
            if (gate.ahead > crate.ahead) {
                nextGateZ = gate.at.z;
                break;
            }
        const float side = nextGateZ >= c.z ? 1.f : -1.f;
        // For a crate 2 m deep at z = 3 with the next gate at z = 5, the side is +1 and the line
        // passes at 3 + 1 + 1.5 = 5.5.
        const float z = c.z + side * (crate.depth * 0.5f + kCrateClearance);
        // A crate 2 m ahead gives only the point 5 m ahead; the one at -1 m would turn the line
        // back behind the car.
        for (float along : {-kCrateLeadMetres, kCrateLeadMetres})
            if (crate.ahead + along > 0.5f)
                m_points.push_back(
                    {crate.ahead + along, Vector3{c.x, 0, z} + SnakeTrackQuery::TravelDirection() * along});
    }
    std::sort(m_points.begin(), m_points.end(),
              [](const Point& a, const Point& b) { return a.ahead < b.ahead; });
    m_line.clear();
    m_line.push_back(from);
    for (const Point& p : m_points)
        m_line.push_back(p.at);
    // Nothing lies ahead, so a point 50 m straight on gives the line a direction.
    if (m_line.size() == 1)
        m_line.push_back(from + SnakeTrackQuery::TravelDirection() * 50);
    return m_line;
}

} // namespace kerbside
