#include "scenes/CityMeshes.hpp"

#include <cmath>

#include "core/MeshFactory.hpp"
#include "scenes/BuildingMeshes.hpp"
#include "scenes/CityGround.hpp"
#include "scenes/CrossingPlan.hpp"

namespace kerbside {
namespace {

constexpr Color kGrass{0.42f, 0.6f, 0.33f, 1};
constexpr Color kAsphalt{0.23f, 0.24f, 0.26f, 1};
constexpr Color kMarking{0.93f, 0.93f, 0.88f, 1};
constexpr Color kPavement{0.68f, 0.66f, 0.62f, 1};
constexpr Color kKerb{0.82f, 0.82f, 0.8f, 1};
constexpr Color kWater{0.2f, 0.42f, 0.62f, 1};
constexpr Color kWall{0.55f, 0.5f, 0.45f, 1};
constexpr Color kPatch{0.2f, 0.21f, 0.23f, 1};
constexpr Color kManhole{0.16f, 0.16f, 0.17f, 1};
constexpr Color kPavingJoint{0.58f, 0.56f, 0.53f, 1};
// The crossing's stripes start this far from the junction box and run this far along the street;
// the stop line lies just before them.
constexpr float kPavingStep = 3;

// A flat box lying along a direction, from `a` to `b` on the ground, `width` across.
void AddStrip(Mesh& mesh, Vector3 a, Vector3 b, float width, float bottom, float top, Color color) {
    Vector3 d = b - a;
    float length = d.magnitude();
    if (length < 0.01f)
        return;
    Quaternion turn = Quaternion::LookRotation(d / length);
    Vector3 middle = (a + b) * 0.5f;
    middle.y = (bottom + top) * 0.5f;
    mesh.Append(MeshFactory::Box({width, top - bottom, length}, color), middle, turn);
}

void AddStreet(CityMeshes& m, const CityLayout& layout, const CityLayout::Street& street) {
    // Asphalt over the whole street, junction boxes included (crossing streets share the colour).
    AddStrip(m.roads, street.start, street.end, street.width, -0.05f, 0.f, kAsphalt);
}

// A round iron cover flush with the road.
void AddManhole(CityMeshes& m, Vector3 at) {
    m.markings.Append(MeshFactory::Cylinder(0.36f, 0.012f, 8, kManhole), {at.x, 0, at.z});
}

void AddSegmentDetails(CityMeshes& m, const CityLayout& layout, const CityLayout::Segment& segment) {
    const auto& street = layout.Streets()[segment.street];
    Vector3 a = layout.Junctions()[segment.from].position, b = layout.Junctions()[segment.to].position;
    Vector3 dir = (b - a).normalized();
    Vector3 right = CityLayout::RightOf(dir);
    Vector3 start = a + dir * segment.clearFrom, finish = b - dir * segment.clearTo;
    float length = Vector3::Distance(start, finish);
    if (length < 1)
        return;

    // Where the street meets a junction: a zebra crossing across it and a stop line before it on the
    // side that drives in.
    const bool crossingAtStart = segment.clearFrom > 1, crossingAtEnd = segment.clearTo > 1;
    // The walkers who cross the road use the same plan (CrossingPlan), so stripes and walks agree.
    const float crossingRoom = CrossingPlan::kRoom;
    const bool roomForCrossings = CrossingPlan::RoomForCrossings(length);
    if (roomForCrossings) {
        for (int end = 0; end < 2; ++end) {
            if (!(end == 0 ? crossingAtStart : crossingAtEnd))
                continue;
            // Going into the segment from its end, and the side of the street that drives in there.
            const Vector3 from = end == 0 ? start : finish;
            const Vector3 inward = end == 0 ? dir : dir * -1.f;
            const Vector3 incomingSide = end == 0 ? right * -1.f : right;
            for (float x = -street.HalfWidth() + 0.6f; x + 0.5f < street.HalfWidth() - 0.3f; x += 1.1f) {
                Vector3 across = right * (x + 0.25f);
                AddStrip(m.markings, from + inward * CrossingPlan::kInset + across,
                         from + inward * (CrossingPlan::kInset + CrossingPlan::kLength) + across, 0.5f, 0.f,
                         0.02f, kMarking);
            }
            const Vector3 stopAt =
                from + inward * (CrossingPlan::kInset + CrossingPlan::kLength + CrossingPlan::kStopLineGap);
            AddStrip(m.markings, stopAt + incomingSide * 0.1f,
                     stopAt + incomingSide * (street.HalfWidth() - 0.3f), 0.4f, 0.f, 0.02f, kMarking);
        }
    }
    const float dashesFrom = roomForCrossings && crossingAtStart ? crossingRoom + 1 : 1.5f;
    const float dashesTo = roomForCrossings && crossingAtEnd ? length - crossingRoom - 1 : length;
    // Solid edge lines a little in from the kerbs.
    for (float side : {1.f, -1.f}) {
        Vector3 edge = right * (side * (street.HalfWidth() - 0.35f));
        AddStrip(m.markings, start + edge, finish + edge, 0.14f, 0.f, 0.02f, kMarking);
    }
    // Manhole covers in the lanes and a mended patch now and then, placed by the segment's own
    // measures so every run shows the same street.
    const int spots = static_cast<int>(length / 37);
    for (int i = 0; i < spots; ++i) {
        const float at = (static_cast<float>(i) + 0.5f) * length / static_cast<float>(spots);
        const float side = (i + segment.from) % 2 ? 1.f : -1.f;
        const Vector3 lane = start + dir * at + right * (side * street.LaneWidth() * 0.5f);
        AddManhole(m, lane);
        if ((i + segment.to) % 3 == 0)
            AddStrip(m.markings, lane + dir * 5.f + right * (side * 0.4f),
                     lane + dir * 7.5f + right * (side * 0.4f), 1.8f, 0.f, 0.008f, kPatch);
    }

    // Dashed centre line, and the lines between lanes of one direction.
    for (float s = dashesFrom; s + 3 < dashesTo; s += 9) {
        Vector3 p = start + dir * s, q = start + dir * (s + 3);
        AddStrip(m.markings, p, q, 0.18f, 0.f, 0.02f, kMarking);
        for (int lane = 1; lane < street.lanes; ++lane) {
            float offset = street.HalfWidth() - street.LaneWidth() * lane;
            AddStrip(m.markings, p + right * offset, q + right * offset, 0.12f, 0.f, 0.02f, kMarking);
            AddStrip(m.markings, p - right * offset, q - right * offset, 0.12f, 0.f, 0.02f, kMarking);
        }
    }
    // Kerbs and pavements on both sides, stopping at the junction boxes.
    float pavement = layout.PavementWidth(), kerb = layout.KerbHeight();
    for (float side : {1.f, -1.f}) {
        Vector3 edge = right * (side * (street.HalfWidth() + pavement * 0.5f));
        AddStrip(m.pavements, start + edge, finish + edge, pavement, 0.f, kerb, kPavement);
        Vector3 kerbLine = right * (side * (street.HalfWidth() + 0.1f));
        AddStrip(m.pavements, start + kerbLine, finish + kerbLine, 0.2f, 0.f, kerb + 0.02f, kKerb);
        // Joints between the paving slabs, across the pavement.
        const Vector3 inner = right * (side * (street.HalfWidth() + 0.2f)),
                      outer = right * (side * (street.HalfWidth() + pavement));
        for (float s = kPavingStep; s < length; s += kPavingStep) {
            Vector3 p = start + dir * s;
            AddStrip(m.pavements, p + inner, p + outer, 0.06f, kerb, kerb + 0.006f, kPavingJoint);
        }
    }
}

} // namespace

CityMeshes CityMeshes::Build(const CityLayout& layout) {
    CityMeshes m;
    m.ground = MeshFactory::Quad(CityGround::SizeX(), CityGround::SizeZ(), kGrass);
    // A little below the streets, which are drawn over it.
    for (auto& v : m.ground.vertices)
        v += CityGround::Centre() + Vector3{0, -0.08f, 0};
    for (const auto& street : layout.Streets())
        AddStreet(m, layout, street);
    for (const auto& segment : layout.Segments())
        AddSegmentDetails(m, layout, segment);
    for (size_t i = 0; i < layout.Buildings().size(); ++i) {
        const auto& b = layout.Buildings()[i];
        m.buildings.Append(BuildingMeshes::Building(b, i));
    }
    for (const auto& square : layout.Squares())
        m.pavements.Append(MeshFactory::Box({square.sizeX, 0.05f, square.sizeZ}, kPavement), square.centre);
    for (const auto& water : layout.WaterAreas()) {
        Vector3 size = water.max - water.min;
        m.water.Append(MeshFactory::Quad(size.x, size.z, kWater),
                       (water.min + water.max) * 0.5f + Vector3{0, -0.06f, 0});
    }
    for (const auto& wall : layout.Walls())
        AddStrip(m.walls, wall.start, wall.end, 0.6f, 0.f, 1.1f, kWall);
    for (const auto& fence : layout.Fences())
        for (size_t i = 1; i < fence.points.size(); ++i)
            AddStrip(m.walls, fence.points[i - 1], fence.points[i], 0.4f, 0.f, fence.height, kWall);
    return m;
}

} // namespace kerbside
