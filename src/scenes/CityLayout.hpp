#pragma once

#include "core/Vector3.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kerbside {

// The city's plan as data: straight streets between junctions, the districts with their areas,
// stops and barriers, the blocks of buildings, the river and its bridge, the ball square and the
// crossings with stop zones. Read from a JSON description (docs/city-layout.md) and checked as it
// is read, so the scene builders, the street graph and the traffic nodes can trust it.
//
// Positions are world positions with y = 0 on the road. A heading is degrees about y; heading psi
// points along (sin psi, 0, cos psi) and traffic keeps to the right of it.
class CityLayout {
  public:
    struct Junction {
        std::string id;
        Vector3 position;
    };

    // A straight street from its first junction to its last, crossing the ones between.
    struct Street {
        std::string name;
        int district = 0;
        float width = 0;            // kerb to kerb
        int lanes = 1;              // per direction
        bool bridge = false;        // crosses the river
        std::vector<int> junctions; // indices into Junctions(), from start to end
        Vector3 start;
        Vector3 end;

        float HalfWidth() const { return width / 2; }
        float LaneWidth() const { return width / (2.f * lanes); }
        float Length() const { return Vector3::Distance(start, end); }
        Vector3 Direction() const { return (end - start).normalized(); }
        // Distance of a lane's centre from the centre line, toward the right of its traffic;
        // lane 0 is the lane at the kerb, higher lanes lie nearer the centre line.
        float LaneOffset(int lane) const { return HalfWidth() - LaneWidth() * (lane + 0.5f); }
    };

    // The stretch of a street between two neighbouring junctions. The clearances are how far
    // the junction box at each end reaches along the street; a dead end has none.
    struct Segment {
        int street = 0;
        int from = 0; // junction index
        int to = 0;   // junction index
        float clearFrom = 0;
        float clearTo = 0;

        float Length(const CityLayout& layout) const;
    };

    // Where a closed district's entry street is fenced: the stop zone the car drives into, facing
    // into the district, and the barrier across the whole paved width behind it.
    struct Stop {
        Vector3 position;
        float heading = 0;
        int entryStreet = 0;
        int outerJunction = 0; // the end of the entry street that lies in the neighbouring district
        Vector3 barrierStart;
        Vector3 barrierEnd;
        float barrierDistance = 0; // from the outer junction along the entry street to the barrier
    };

    struct District {
        int number = 0;
        std::string name;
        std::vector<Vector3> area; // outline, world positions
        std::optional<Stop> stop;  // every district but the centre has one
    };

    // A block of building: a box on a rectangular footprint turned by `rotation` about y.
    struct Building {
        int district = 0;
        Vector3 centre;
        float sizeX = 0; // across, before the turn
        float sizeZ = 0; // along, before the turn
        float height = 0;
        float rotation = 0;
    };

    struct Fence {
        int district = 0;
        std::vector<Vector3> points;
        float height = 0;
    };

    struct Square {
        int district = 0;
        Vector3 centre;
        float sizeX = 0;
        float sizeZ = 0;
    };

    struct Water {
        std::string name;
        Vector3 min;
        Vector3 max;
        float depth = 0;
    };

    // A stretch of the low wall along district outlines; entry streets pass through gaps.
    struct Wall {
        Vector3 start;
        Vector3 end;
    };

    struct LaneLine {
        Vector3 start;
        Vector3 end;
    };

    // Reads and checks a description; throws CityLayoutError naming `path` and the entry at fault.
    static CityLayout Load(const std::string& path);
    // The same for text already in memory; `sourceName` stands in for the file name in errors.
    static CityLayout Parse(const std::string& text, const std::string& sourceName);
    // assets/city.json of this build.
    static std::string DefaultPath();

    float PavementWidth() const { return m_pavementWidth; }
    float KerbHeight() const { return m_kerbHeight; }
    const std::vector<Junction>& Junctions() const { return m_junctions; }
    const std::vector<Street>& Streets() const { return m_streets; }
    const std::vector<Segment>& Segments() const { return m_segments; }
    const std::vector<District>& Districts() const { return m_districts; }
    const std::vector<Building>& Buildings() const { return m_buildings; }
    const std::vector<Fence>& Fences() const { return m_fences; }
    const std::vector<Square>& Squares() const { return m_squares; }
    const std::vector<Water>& WaterAreas() const { return m_water; }
    const std::vector<Wall>& Walls() const { return m_walls; }
    // Junctions whose crossing carries a stop zone.
    const std::vector<int>& StopZones() const { return m_stopZones; }

    // The centre line of one lane of a stretch of street, between its junction boxes: `forward`
    // runs from the segment's first junction to its second; lane 0 is the lane at the kerb.
    LaneLine LaneOf(int segment, bool forward, int lane) const;

    const District* FindDistrict(int number) const;
    // Index of the street or junction with that name, or -1.
    int FindStreet(const std::string& name) const;
    int FindJunction(const std::string& id) const;

    // Heading conventions shared by everything that reads the layout.
    static Vector3 HeadingDirection(float headingDegrees);
    static Vector3 RightOf(Vector3 direction) { return {direction.z, 0, -direction.x}; }
    static float HeadingOf(Vector3 direction);

  private:
    friend class CityLayoutReader;

    float m_pavementWidth = 3;
    float m_kerbHeight = 0.15f;
    std::vector<Junction> m_junctions;
    std::vector<Street> m_streets;
    std::vector<Segment> m_segments;
    std::vector<District> m_districts;
    std::vector<Building> m_buildings;
    std::vector<Fence> m_fences;
    std::vector<Square> m_squares;
    std::vector<Water> m_water;
    std::vector<Wall> m_walls;
    std::vector<int> m_stopZones;
};

} // namespace kerbside
