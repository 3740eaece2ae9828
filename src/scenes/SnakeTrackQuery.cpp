/*
 * Answers questions about the track by reading the live scene on each call and keeping nothing
 * between calls. Centre line points come from the pieces the current run holds, while sticks and
 * crates are found by searching the engine for their components and turning their box colliders
 * into world boxes. Both searches share one distance window and sort by distance ahead, so callers
 * can take the first entry as the nearest.
 */
#include "scenes/SnakeTrackQuery.hpp"

#include <algorithm>

#include "core/Engine.hpp"
#include "physics/BoxCollider.hpp"
#include "scenes/SnakeRacingLine.hpp"
#include "scenes/SnakeTrackPiece.hpp"
#include "snake/CrashZone.hpp"
#include "snake/SnakeRun.hpp"
#include "snake/Stick.hpp"

namespace kerbside {
namespace {

// Scales the size by component and carries no rotation, so the box is right only while colliders
// stay unturned, or the track axis-aligned.
SnakeTrackQuery::Box WorldBox(const BoxCollider& collider) {
    const Transform& t = collider.gameObject().transform();
    return {t.TransformPoint(collider.center), Vector3::Scale(collider.size, t.lossyScale())};
}

// Both ends count as inside: with `within` 250 and `behind` 2, distances from -2 to 250 pass.
bool InWindow(float ahead, float within, float behind) {
    return ahead >= -behind && ahead <= within;
}

} // namespace

float SnakeTrackQuery::RoadHalfWidth() {
    return SnakeTrackPiece::kRoadWidth * 0.5f;
}

bool SnakeTrackQuery::HasRun() {
    return static_cast<bool>(SnakeRun::I);
}

std::vector<Vector3> SnakeTrackQuery::Centreline(const Engine&, float spacing) {
    std::vector<Vector3> entries;
    if (!SnakeRun::I)
        return {};
    // A piece already marked for destruction may still be listed, so it is skipped along with null
    // entries.
    for (const Ref<SceneObject>& piece : SnakeRun::I->trackPieces)
        if (piece && !piece->isDestroyPending())
            entries.push_back(piece->transform().position());
    // Driving order: the stretch whose entry lies furthest back comes first.
    std::sort(entries.begin(), entries.end(), [](Vector3 a, Vector3 b) { return a.x > b.x; });
    // The floor keeps the loop below advancing when a caller passes zero or a negative spacing.
    spacing = std::max(spacing, 0.5f);
    std::vector<Vector3> points;
    for (Vector3 entry : entries)
        for (float along = 0; along < SnakeTrackPiece::kLength; along += spacing)
            points.push_back(entry + TravelDirection() * along);
    // Each stretch stops short of its far edge, because the next one's entry supplies that point;
    // only the last needs its end added. At spacing 12 a stretch gives 18 points, from 0 to 204 m.
    if (!entries.empty())
        points.push_back(entries.back() + TravelDirection() * SnakeTrackPiece::kLength);
    return points;
}

std::vector<SnakeTrackQuery::StickGate> SnakeTrackQuery::SticksAhead(const Engine& engine, Vector3 from,
                                                                     float within, float behind) {
    std::vector<StickGate> gates;
    for (Stick* stick : engine.FindComponents<Stick>()) {
        StickGate gate;
        bool hasTrigger = false;
        for (BoxCollider* collider : stick->gameObject().GetComponents<BoxCollider>()) {
            if (!collider->enabled)
                continue;
            if (collider->isTrigger) {
                gate.trigger = WorldBox(*collider);
                hasTrigger = true;
            } else {
                gate.solids.push_back(WorldBox(*collider));
            }
        }
        // Without an enabled trigger there is nothing left to drive through, so the stick is
        // dropped even if solids were gathered.
        if (!hasTrigger)
            continue;
        gate.distanceAhead = DistanceAhead(from, gate.trigger.centre);
        if (InWindow(gate.distanceAhead, within, behind))
            gates.push_back(std::move(gate));
    }
    std::sort(gates.begin(), gates.end(),
              [](const StickGate& a, const StickGate& b) { return a.distanceAhead < b.distanceAhead; });
    return gates;
}

std::vector<SnakeTrackQuery::CrashBox> SnakeTrackQuery::CrashBoxesAhead(const Engine& engine, Vector3 from,
                                                                        float within, float behind) {
    std::vector<CrashBox> boxes;
    for (CrashZone* crate : engine.FindComponents<CrashZone>()) {
        for (BoxCollider* collider : crate->gameObject().GetComponents<BoxCollider>()) {
            if (!collider->enabled || !collider->isTrigger)
                continue;
            CrashBox box{WorldBox(*collider), 0};
            box.distanceAhead = DistanceAhead(from, box.volume.centre);
            if (InWindow(box.distanceAhead, within, behind))
                boxes.push_back(box);
        }
    }
    std::sort(boxes.begin(), boxes.end(),
              [](const CrashBox& a, const CrashBox& b) { return a.distanceAhead < b.distanceAhead; });
    return boxes;
}

std::vector<Vector3> SnakeTrackQuery::RacingLine(const Engine& engine, Vector3 from, float within) {
    SnakeRacingLine line;
    return line.Plan(engine, from, within);
}

// Walks the segments, using up `distance` as it goes, with heights flattened first. For segments
// of 10 and 20 m, a distance of 15 leaves 5 on the second, a quarter of the way along it.
Vector3 SnakeTrackQuery::PointAlong(const std::vector<Vector3>& line, float distance) {
    for (size_t i = 1; i < line.size(); ++i) {
        Vector3 a{line[i - 1].x, 0, line[i - 1].z}, b{line[i].x, 0, line[i].z};
        const float length = Vector3::Distance(a, b);
        if (distance <= length)
            return a + (b - a) * (distance / std::max(length, 1e-3f));
        distance -= length;
    }
    return line.back();
}

} // namespace kerbside
