#include "scenes/StreetPropPlan.hpp"

#include "core/Quaternion.hpp"
#include "districts/DistrictTables.hpp"
#include "places/PassengerPlaceTables.hpp"
#include "scenes/CityLayout.hpp"
#include "scenes/LayoutDraws.hpp"

#include <algorithm>
#include <cmath>

namespace kerbside {
namespace {

using Kind = StreetPropPlan::Kind;
using Prop = StreetPropPlan::Prop;

constexpr float kLampSpacing = 24;
constexpr float kEndGap = 14; // from a junction box to the first prop: turning cars swing wide onto the kerb
constexpr float kSignFromBox = 5; // a sign stands this far before the junction box, past the corner cars cut
constexpr float kParkedCarPitch = 5.8f;
constexpr float kBusStopClear = 4.5f; // along the kerb on each side of a shelter, nothing else
constexpr float kPlaceClear = 6;      // around a passenger place: no shelter or parked car
constexpr float kStopClear = 16;      // around a district's stop and its barrier: nothing

// Across the pavement, measured from the kerb line: posts stand back from the kerb, where a car
// that drifts a little wide, or mounts the kerb turning, still passes them.
constexpr float kLampFromKerb = 0.7f;
constexpr float kTreeFromKerb = 1.0f;
constexpr float kBenchFromKerb = 1.2f;
constexpr float kShelterFromKerb = 1.15f;
constexpr float kSignFromKerb = 0.6f;
constexpr float kParkedCarFromKerb = 1.05f;
constexpr float kWalkwayNear = 2.05f;
constexpr float kWalkwayMargin = 0.15f;

float Flat(Vector3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

float DistanceToSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a, ap = p - a;
    ab.y = ap.y = 0;
    float t = std::clamp(Vector3::Dot(ap, ab) / std::max(ab.sqrMagnitude(), 1e-6f), 0.f, 1.f);
    return Flat(ap - ab * t);
}

float Reach(Kind kind) {
    StreetPropPlan::Footprint f = StreetPropPlan::FootprintOf(kind);
    return 0.5f * std::sqrt(f.size.x * f.size.x + f.size.z * f.size.z);
}

bool IsLarge(Kind kind) {
    return kind == Kind::BusStop || kind == Kind::ParkedCar || kind == Kind::Bench;
}

// Everything a prop must keep clear of, beyond its own pavement.
class Obstacles {
  public:
    explicit Obstacles(const CityLayout& layout) : m_layout(layout) {
        for (const Vector3& p : PassengerPlaceTables::Positions())
            m_places.push_back(p);
        for (int district : DistrictTables::Districts())
            for (const Vector3& p : DistrictTables::Positions(district))
                m_places.push_back(p);
    }

    // Whether a prop may stand there: every corner of its solid and its middle clear of roads,
    // buildings, walls, water and the district stops; large ones clear of the passenger places.
    bool Free(const Prop& prop) const {
        StreetPropPlan::Footprint f = StreetPropPlan::FootprintOf(prop.kind);
        Quaternion turn = Quaternion::Euler(0, prop.heading, 0);
        for (float x : {-0.5f, 0.f, 0.5f})
            for (float z : {-0.5f, 0.f, 0.5f})
                if (!PointFree(prop.position + turn * (f.centre + Vector3{f.size.x * x, 0, f.size.z * z}),
                               0.1f))
                    return false;
        if (IsLarge(prop.kind))
            for (const Vector3& place : m_places)
                if (Flat(prop.position - place) < kPlaceClear + Reach(prop.kind))
                    return false;
        return true;
    }

  private:
    bool PointFree(Vector3 p, float margin) const {
        for (const auto& street : m_layout.Streets()) {
            Vector3 d = street.Direction();
            Vector3 rel = p - street.start;
            float along = rel.x * d.x + rel.z * d.z;
            float across = std::fabs(rel.x * d.z - rel.z * d.x);
            if (along > -margin && along < street.Length() + margin && across < street.HalfWidth() + margin)
                return false;
        }
        for (const auto& b : m_layout.Buildings()) {
            Vector3 rel = p - b.centre;
            float yaw = b.rotation * 3.14159265f / 180.f;
            float c = std::cos(yaw), s = std::sin(yaw);
            float across = std::fabs(rel.x * c - rel.z * s), along = std::fabs(rel.x * s + rel.z * c);
            if (across < b.sizeX / 2 + margin && along < b.sizeZ / 2 + margin)
                return false;
        }
        for (const auto& w : m_layout.Walls())
            if (DistanceToSegment(p, w.start, w.end) < margin + 0.4f)
                return false;
        for (const auto& f : m_layout.Fences())
            for (size_t i = 1; i < f.points.size(); ++i)
                if (DistanceToSegment(p, f.points[i - 1], f.points[i]) < margin + 0.3f)
                    return false;
        for (const auto& water : m_layout.WaterAreas())
            if (p.x > water.min.x - margin && p.x < water.max.x + margin && p.z > water.min.z - margin &&
                p.z < water.max.z + margin)
                return false;
        for (const auto& district : m_layout.Districts()) {
            if (!district.stop)
                continue;
            const auto& stop = *district.stop;
            if (Flat(p - stop.position) < kStopClear ||
                DistanceToSegment(p, stop.barrierStart, stop.barrierEnd) < kStopClear)
                return false;
        }
        return true;
    }

    const CityLayout& m_layout;
    std::vector<Vector3> m_places;
};

// One pavement: a side of a stretch of street between its junction boxes.
struct Pavement {
    Vector3 kerbStart; // on the kerb line, where the stretch leaves its first junction box
    Vector3 along;     // unit, the segment's direction
    Vector3 outward;   // unit, from the road into the pavement
    float length = 0;
    float kerbHeight = 0;

    Vector3 At(float s, float fromKerb) const {
        Vector3 p = kerbStart + along * s + outward * fromKerb;
        p.y = kerbHeight;
        return p;
    }
    float FacingRoad() const { return CityLayout::HeadingOf(-outward); }
};

struct Slot {
    Kind kind;
    float s;
    float fromKerb;
    float heading;
    std::uint8_t variant;
};

class PavementFurnisher {
  public:
    PavementFurnisher(const Obstacles& obstacles, std::vector<Prop>& out)
        : m_obstacles(obstacles), m_out(out) {}

    void Furnish(const Pavement& pave, int segment, int side, int district) {
        m_slots.clear();
        LayoutDraws draw(static_cast<std::uint64_t>(segment), static_cast<std::uint64_t>(side + 2));
        const float first = kEndGap, last = pave.length - kEndGap;
        const float usable = last - first;
        if (usable < 4)
            return;
        const bool treeLined = district != 6 && draw.Next() < 0.75f;
        const bool busStop = usable >= 60 && draw.Next() < 0.3f;
        const bool bench = usable >= 36 && draw.Next() < 0.5f;
        const bool parked = !busStop && usable >= 45 && draw.Next() < 0.4f;

        float busAt = -1000;
        if (busStop) {
            busAt = first + usable * (0.35f + 0.3f * draw.Next());
            m_slots.push_back({Kind::BusStop, busAt, kShelterFromKerb, pave.FacingRoad(), 0});
        }
        float rowFrom = -1000, rowTo = -1000;
        if (parked) {
            int cars = 2 + draw.Below(3);
            float rowLength = kParkedCarPitch * static_cast<float>(cars);
            rowFrom = first + (usable - rowLength) * draw.Next();
            rowTo = rowFrom + rowLength;
            float heading = CityLayout::HeadingOf(CityLayout::RightOf(pave.outward) * -1.f);
            for (int i = 0; i < cars; ++i) {
                if (draw.Next() < 0.2f)
                    continue; // a gap in the row
                float s = rowFrom + kParkedCarPitch * (static_cast<float>(i) + 0.5f);
                m_slots.push_back({Kind::ParkedCar, s, kParkedCarFromKerb, heading,
                                   static_cast<std::uint8_t>(draw.Below(6))});
            }
        }
        auto blocked = [&](float s) {
            return std::fabs(s - busAt) < 1.7f + kBusStopClear || (s > rowFrom - 0.6f && s < rowTo + 0.6f);
        };
        const float phase = side > 0 ? 0.f : kLampSpacing / 2;
        bool benchPlaced = !bench;
        for (float s = first + phase; s <= last; s += kLampSpacing) {
            if (!blocked(s))
                m_slots.push_back({Kind::Lamp, s, kLampFromKerb, pave.FacingRoad(), 0});
            float mid = s + kLampSpacing / 2;
            if (mid > last || blocked(mid))
                continue;
            if (!benchPlaced && mid > first + usable * 0.3f) {
                m_slots.push_back({Kind::Bench, mid, kBenchFromKerb, pave.FacingRoad(), 0});
                benchPlaced = true;
            } else if (treeLined) {
                m_slots.push_back({Kind::Tree, mid, kTreeFromKerb, draw.Next() * 360.f,
                                   static_cast<std::uint8_t>(draw.Below(3))});
            }
        }
        for (const Slot& slot : m_slots)
            Emit(pave, slot);
    }

    // Signs before each junction box, on the right of the traffic that comes up to it.
    void AddSign(const Pavement& pave, float s, float heading, int segment, int end) {
        LayoutDraws draw(static_cast<std::uint64_t>(segment) + 7919, static_cast<std::uint64_t>(end));
        Kind kind = draw.Next() < 0.5f ? Kind::GiveWaySign : Kind::PrioritySign;
        Emit(pave, {kind, s, kSignFromKerb, heading, 0});
    }

  private:
    void Emit(const Pavement& pave, const Slot& slot) {
        Prop prop{slot.kind, pave.At(slot.s, slot.fromKerb), slot.heading, slot.variant};
        if (m_obstacles.Free(prop))
            m_out.push_back(prop);
    }

    const Obstacles& m_obstacles;
    std::vector<Prop>& m_out;
    std::vector<Slot> m_slots;
};

} // namespace

StreetPropPlan::Footprint StreetPropPlan::FootprintOf(Kind kind) {
    switch (kind) {
    case Kind::Lamp:
        return {{0.22f, 5.2f, 0.22f}, {0, 2.6f, 0}};
    case Kind::Tree:
        return {{0.36f, 2.4f, 0.36f}, {0, 1.2f, 0}};
    case Kind::Bench:
        return {{1.7f, 0.9f, 0.6f}, {0, 0.45f, 0}};
    case Kind::BusStop:
        return {{3.4f, 2.5f, 1.4f}, {0, 1.25f, 0}};
    case Kind::GiveWaySign:
    case Kind::PrioritySign:
        return {{0.12f, 2.6f, 0.12f}, {0, 1.3f, 0}};
    case Kind::ParkedCar:
        return {{1.8f, 1.45f, 4.3f}, {0, 0.725f, 0}};
    case Kind::Count:
        break;
    }
    return {};
}

float StreetPropPlan::WalkwayNear(const CityLayout&) {
    return kWalkwayNear;
}

float StreetPropPlan::WalkwayFar(const CityLayout& layout) {
    return layout.PavementWidth() - kWalkwayMargin;
}

std::vector<StreetPropPlan::Prop> StreetPropPlan::Place(const CityLayout& layout) {
    std::vector<Prop> props;
    Obstacles obstacles(layout);
    PavementFurnisher furnisher(obstacles, props);
    const auto& segments = layout.Segments();
    for (size_t i = 0; i < segments.size(); ++i) {
        const CityLayout::Segment& segment = segments[i];
        const CityLayout::Street& street = layout.Streets()[static_cast<size_t>(segment.street)];
        Vector3 a = layout.Junctions()[static_cast<size_t>(segment.from)].position;
        Vector3 b = layout.Junctions()[static_cast<size_t>(segment.to)].position;
        Vector3 dir = (b - a).normalized();
        Vector3 right = CityLayout::RightOf(dir);
        float length = Vector3::Distance(a, b) - segment.clearFrom - segment.clearTo;
        if (length < 2)
            continue;
        for (int side : {1, -1}) {
            Pavement pave;
            pave.along = dir;
            pave.outward = right * static_cast<float>(side);
            pave.kerbStart = a + dir * segment.clearFrom + pave.outward * street.HalfWidth();
            pave.length = length;
            pave.kerbHeight = layout.KerbHeight();
            furnisher.Furnish(pave, static_cast<int>(i), side, street.district);
            // Traffic along dir keeps to the right (side +1) and meets the far junction at the
            // stretch's end; traffic the other way meets the near one on the other side.
            if (length > 4 * kSignFromBox) {
                if (side > 0 && segment.clearTo > 0)
                    furnisher.AddSign(pave, length - kSignFromBox, CityLayout::HeadingOf(-dir),
                                      static_cast<int>(i), 1);
                if (side < 0 && segment.clearFrom > 0)
                    furnisher.AddSign(pave, kSignFromBox, CityLayout::HeadingOf(dir), static_cast<int>(i), 0);
            }
        }
    }
    return props;
}

} // namespace kerbside
