/*
 * Turns the JSON text of a city description into a CityLayout, or throws CityLayoutError at the
 * first entry that breaks a rule. A Reading does one pass over one text: it first reads the
 * sections into the layout, in an order where names are defined before they are looked up, then
 * runs the geometric checks over the finished lists. Those later steps also fill in what the text
 * doesn't state outright: segments with their clearances, resolved stops and the walls. The layout
 * being filled, the named frames and the unresolved stops are the state these steps share, so
 * their order in Everything matters.
 */
#include "scenes/CityLayoutReader.hpp"

#include "scenes/CityLayoutError.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace kerbside {

namespace {

using nlohmann::json;

// A junction this close to a street's centre line counts as lying on it (metres).
constexpr float onLineTolerance = 0.05f;
// Streets meeting at less than this angle continue one another rather than cross (sine of 20°).
constexpr float crossingSine = 0.34f;
// The least straight run a stretch of street keeps between its junction boxes (metres).
constexpr float leastOpenStretch = 1.f;
// The most entries a list may hold: far more than a city needs, few enough that the checks
// between entries (each street against each other) stay quick.
constexpr std::size_t mostEntries = 5000;
constexpr double degreesToRadians = 3.14159265358979323846 / 180.0;

// With a unit vector as a, the size of the result is how far b lies off the line along a, and the
// sign tells the side. For a = (0, 0, 1) and b = (3, 0, 5) it gives -3: three metres to the right.
float Cross2(Vector3 a, Vector3 b) {
    return a.x * b.z - a.z * b.x;
}
// With a unit vector as a, this is how far b reaches along it; negative means behind.
float Dot2(Vector3 a, Vector3 b) {
    return a.x * b.x + a.z * b.z;
}
// Drops the height so that lengths and directions are measured on the ground plane alone.
Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

// Parameters (t along ab, u along cd) where two segments meet, if they do.
std::optional<std::pair<float, float>> Intersect(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    // Solves a + r*t = c + s*u. Taking the cross product of both sides with s removes u and leaves
    // t; doing so with r leaves u.
    const Vector3 r = b - a, s = d - c;
    const float denominator = Cross2(r, s);
    // The cross product equals both lengths times the sine of the angle between them, so scaling
    // the limit by the lengths makes this a test of the angle alone. Parallel segments give no
    // answer even when they lie on one another; CrossingsHaveJunctions treats that case itself.
    if (std::fabs(denominator) < 1e-6f * r.magnitude() * s.magnitude())
        return std::nullopt;
    const float t = Cross2(c - a, s) / denominator;
    const float u = Cross2(c - a, r) / denominator;
    // The tolerance is in metres but t and u are fractions of a length, so it is divided by each
    // length: 0.05 m on a 100 m street is 0.0005. A street that stops 3 cm short of another's
    // centre line still meets it, and callers can therefore get values slightly below 0 or above
    // 1.
    const float slackT = onLineTolerance / r.magnitude(), slackU = onLineTolerance / s.magnitude();
    if (t < -slackT || t > 1 + slackT || u < -slackU || u > 1 + slackU)
        return std::nullopt;
    return std::make_pair(t, u);
}

// Projects p onto the line and clamps the result to the ends, so beyond an end the distance is
// measured to that end.
float DistanceToSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = Flat(b - a);
    const float lengthSquared = Dot2(ab, ab);
    // A segment without length has no direction to project on; t = 0 then measures the distance to
    // a.
    const float t = lengthSquared > 0 ? std::clamp(Dot2(Flat(p - a), ab) / lengthSquared, 0.f, 1.f) : 0.f;
    return Flat(p - (a + ab * t)).magnitude();
}

// Even-odd test: counts the edges that a ray from p toward larger x passes through, and an odd
// count means inside. The index j starts at the last point so that the closing edge is included.
// Points on the outline are accepted too.
bool InsidePolygon(Vector3 p, const std::vector<Vector3>& polygon) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vector3 a = polygon[i], b = polygon[j];
        // The two comparisons differ only when the edge has one end above p.z and the other not
        // above it. That counts a corner lying on the ray once and skips edges of constant z, so
        // the division by b.z - a.z can't be by zero.
        if ((a.z > p.z) != (b.z > p.z) && p.x < (b.x - a.x) * (p.z - a.z) / (b.z - a.z) + a.x)
            inside = !inside;
    }
    if (inside)
        return true;
    // The ray test may fall either way for a point exactly on an edge. This pass accepts such
    // points, so a junction on a district's outline or a building flush with it counts as inside.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        if (DistanceToSegment(p, polygon[j], polygon[i]) <= onLineTolerance)
            return true;
    return false;
}

// A rectangle on the ground: centre, unit axes and half extents along them.
struct GroundRect {
    // The axes must be perpendicular unit vectors, since Reach and Overlap use their dot products
    // directly as metres.
    Vector3 centre, axisA, axisB;
    float halfA = 0, halfB = 0;

    // Half the length of the rectangle's shadow on a unit axis. With half extents 10 and 5 and an
    // axis at 45 degrees to both, it is 7.07 + 3.54 = 10.61.
    float Reach(Vector3 axis) const {
        return halfA * std::fabs(Dot2(axisA, axis)) + halfB * std::fabs(Dot2(axisB, axis));
    }
};

// Whether two rectangles overlap by more than a sliver (touching edges do not count).
bool Overlap(const GroundRect& p, const GroundRect& q) {
    // Separating axis test: two rectangles are apart exactly when their shadows are apart on at
    // least one of their four edge directions, so these axes are enough.
    for (Vector3 axis : {p.axisA, p.axisB, q.axisA, q.axisB}) {
        // A positive gap is the distance between the shadows and a negative one is how deep they
        // overlap. Centres 10 apart with reaches of 6 and 4 give 0, which is merely touching.
        const float gap = std::fabs(Dot2(q.centre - p.centre, axis)) - p.Reach(axis) - q.Reach(axis);
        // An overlap of up to one centimetre on some axis counts as touching, which absorbs
        // rounding in turned rectangles.
        if (gap > -0.01f)
            return false;
    }
    return true;
}

// A local coordinate system that entries can give their points in. A default one has no shift and
// no turn, so its coordinates are world coordinates.
struct Frame {
    Vector3 origin;
    float rotation = 0;

    // A frame turned by `rotation` like a heading: its z axis points along that heading.
    Vector3 ToWorld(float x, float z) const {
        // At a rotation of 90 the sine is 1 and the cosine 0: local (0, 1) becomes (1, 0, 0), the
        // direction of heading 90, and local (1, 0) becomes (0, 0, -1), which is to the right of
        // it.
        const double r = rotation * degreesToRadians;
        const float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
        return origin + Vector3{x * c + z * s, 0, -x * s + z * c};
    }
};

// A stop as the description gives it, its points already in world positions. The entry street is
// still a name because districts are read before streets; Stops looks it up later.
struct RawStop {
    std::string entry;
    Vector3 at;
    float heading = 0;
    Vector3 barrierA, barrierB;
};

// Extends the path used in error messages. The root has an empty path, so its members appear
// without a leading dot, while nested ones read like "districts[2].stop.at".
std::string Member(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}
std::string Item(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

} // namespace

// Holds the state of one read. Being nested in CityLayoutReader, it shares that class's friendship
// with CityLayout and fills the private lists directly.
class CityLayoutReader::Reading {
  public:
    // Keeps a reference to the caller's layout, which must outlive this object.
    Reading(std::string sourceName, CityLayout& layout) : m_source(std::move(sourceName)), m_layout(layout) {}

    void Everything(const std::string& text);

  private:
    // Because this doesn't return, callers may go on as if their check had held, for example
    // dereferencing an iterator right after testing it. An empty `where` leaves that part out,
    // which suits faults of the text as a whole.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw CityLayoutError(m_source + ": " + (where.empty() ? "" : where + ": ") + what);
    }

    // ---- the form of values
    void OnlyKeys(const json& object, const std::string& path, std::initializer_list<const char*> keys) const;
    const json& Required(const json& object, const std::string& path, const char* key) const;
    float Number(const json& value, const std::string& path) const;
    float Number(const json& object, const std::string& path, const char* key) const {
        return Number(Required(object, path, key), Member(path, key));
    }
    float Positive(const json& object, const std::string& path, const char* key) const;
    int Whole(const json& object, const std::string& path, const char* key) const;
    std::string Text(const json& object, const std::string& path, const char* key) const;
    bool Flag(const json& object, const std::string& path, const char* key) const;
    const json& List(const json& object, const std::string& path, const char* key, bool required) const;
    const Frame& FrameOf(const json& object, const std::string& path) const;
    Vector3 Point(const json& value, const std::string& path, const Frame& frame) const;
    std::vector<Vector3> Points(const json& list, const std::string& path, const Frame& frame,
                                std::size_t least) const;
    int DistrictNumber(const json& object, const std::string& path) const;

    // ---- the sections
    void Frames(const json& root);
    void WaterAreas(const json& root);
    void Districts(const json& root);
    void Junctions(const json& root);
    void Streets(const json& root);
    void Squares(const json& root);
    void Buildings(const json& root);
    void Fences(const json& root);
    void StopZones(const json& root);

    // ---- the geometry
    std::string StreetName(int street) const {
        // Indices in the layout equal positions in the description, since entries are stored in
        // order and a bad one ends the read. The label therefore points at the right entry in the
        // file.
        return Item("streets", street) + " (" + m_layout.m_streets[street].name + ")";
    }
    std::string JunctionName(int junction) const {
        return Item("junctions", junction) + " (" + m_layout.m_junctions[junction].id + ")";
    }
    void StraightStreets();
    void JunctionsInUse() const;
    void Segments();
    float Clearance(int junction, int street) const;
    void CrossingsHaveJunctions() const;
    void Stops();
    void DistrictsMeetAtEntries() const;
    void StreetsInTheirAreas() const;
    void BridgesOverWater() const;
    void BuildingsOffStreets() const;
    void DeriveWalls();

    std::string m_source;
    CityLayout& m_layout;
    std::map<std::string, Frame> m_frames;
    // Stays at its defaults and stands for world coordinates wherever an entry names no frame.
    Frame m_world;
    std::vector<std::optional<RawStop>> m_rawStops; // by index into the districts
};

// Rejecting unknown keys matters most for optional ones: a misspelt "bridge" would otherwise
// quietly read as false. It also establishes that the value is an object before its members are
// looked up.
void CityLayoutReader::Reading::OnlyKeys(const json& object, const std::string& path,
                                         std::initializer_list<const char*> keys) const {
    if (!object.is_object())
        Fail(path, "expected an object");
    for (auto it = object.begin(); it != object.end(); ++it) {
        const bool known =
            std::any_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; });
        if (!known)
            Fail(path, "unknown key \"" + it.key() + "\"");
    }
}

// Checks only that the key is there; a null value passes and is left to the caller's type check.
// The reference points into the parsed document and is valid as long as that is.
const json& CityLayoutReader::Reading::Required(const json& object, const std::string& path,
                                                const char* key) const {
    const auto it = object.find(key);
    if (it == object.end())
        Fail(path, std::string("missing \"") + key + "\"");
    return *it;
}

float CityLayoutReader::Reading::Number(const json& value, const std::string& path) const {
    if (!value.is_number())
        Fail(path, "expected a number");
    const double number = value.get<double>();
    // The bound is checked on the double, before narrowing, so the conversion to float can't
    // overflow.
    if (!std::isfinite(number) || std::fabs(number) > 1e6)
        Fail(path, "number out of range");
    return static_cast<float>(number);
}

float CityLayoutReader::Reading::Positive(const json& object, const std::string& path,
                                          const char* key) const {
    const float value = Number(object, path, key);
    // The path given here is the entry's and the key goes into the message, giving "streets[12]:
    // width must be positive".
    if (!(value > 0))
        Fail(path, std::string(key) + " must be positive");
    return value;
}

int CityLayoutReader::Reading::Whole(const json& object, const std::string& path, const char* key) const {
    const json& value = Required(object, path, key);
    // The library keeps a number written with a fraction as floating point, so 3.0 is refused here
    // as well as 3.5.
    if (!value.is_number_integer())
        Fail(Member(path, key), "expected a whole number");
    // A number above the signed range would wrap when read as signed: compare it unsigned.
    const bool tooLarge = value.is_number_unsigned() && value.get<unsigned long long>() > 1000000;
    const auto number = tooLarge ? 0 : value.get<long long>();
    if (tooLarge || number < -1000000 || number > 1000000)
        Fail(Member(path, key), "number out of range");
    return static_cast<int>(number);
}

// Names and ids come through here, so an empty string can't serve as either.
std::string CityLayoutReader::Reading::Text(const json& object, const std::string& path,
                                            const char* key) const {
    const json& value = Required(object, path, key);
    if (!value.is_string())
        Fail(Member(path, key), "expected a string");
    auto text = value.get<std::string>();
    if (text.empty())
        Fail(Member(path, key), "must not be empty");
    return text;
}

// A missing key means false, but a key that is present must hold a real boolean: null, 0 or "true"
// are errors.
bool CityLayoutReader::Reading::Flag(const json& object, const std::string& path, const char* key) const {
    const auto it = object.find(key);
    if (it == object.end())
        return false;
    if (!it->is_boolean())
        Fail(Member(path, key), "expected true or false");
    return it->get<bool>();
}

const json& CityLayoutReader::Reading::List(const json& object, const std::string& path, const char* key,
                                            bool required) const {
    // Static because a reference to it is returned; a local would be gone by the time the caller
    // loops over it.
    static const json empty = json::array();
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required)
            Fail(path, std::string("missing \"") + key + "\"");
        return empty;
    }
    if (!it->is_array())
        Fail(Member(path, key), "expected a list");
    // Applies to optional and required lists alike and comes before any entry is read, so an
    // oversized list fails at once.
    if (it->size() > mostEntries)
        Fail(Member(path, key), "more than " + std::to_string(mostEntries) + " entries");
    return *it;
}

// Needs Frames to have run. The reference points to an element of m_frames or to m_world, both of
// which live as long as this object.
const Frame& CityLayoutReader::Reading::FrameOf(const json& object, const std::string& path) const {
    if (!object.contains("frame"))
        return m_world;
    const std::string name = Text(object, path, "frame");
    const auto it = m_frames.find(name);
    if (it == m_frames.end())
        Fail(Member(path, "frame"), "no frame \"" + name + "\"");
    return it->second;
}

// Reads a pair of numbers and places it through the frame. Sizes are read here too, through the
// world frame, which hands the two numbers back unchanged as x and z.
Vector3 CityLayoutReader::Reading::Point(const json& value, const std::string& path,
                                         const Frame& frame) const {
    if (!value.is_array() || value.size() != 2)
        Fail(path, "expected a point [x, z]");
    return frame.ToWorld(Number(value[0], Item(path, 0)), Number(value[1], Item(path, 1)));
}

// Checks the count at both ends before converting anything. `least` is only a minimum, so a caller
// that needs an exact count must test that itself.
std::vector<Vector3> CityLayoutReader::Reading::Points(const json& list, const std::string& path,
                                                       const Frame& frame, std::size_t least) const {
    if (!list.is_array())
        Fail(path, "expected a list of points");
    if (list.size() < least)
        Fail(path, "needs at least " + std::to_string(least) + " points");
    if (list.size() > mostEntries)
        Fail(path, "more than " + std::to_string(mostEntries) + " points");
    std::vector<Vector3> points;
    for (std::size_t i = 0; i < list.size(); ++i)
        points.push_back(Point(list[i], Item(path, i), frame));
    return points;
}

// Works only after Districts has filled the layout. Later steps rely on this check when they use
// the result of FindDistrict without testing for null.
int CityLayoutReader::Reading::DistrictNumber(const json& object, const std::string& path) const {
    const int number = Whole(object, path, "district");
    if (!m_layout.FindDistrict(number))
        Fail(Member(path, "district"), "no district " + std::to_string(number));
    return number;
}

// Runs the whole read. A failure at any step leaves by exception, so later steps may assume that
// the earlier checks held.
void CityLayoutReader::Reading::Everything(const std::string& text) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& error) {
        // Not only syntax: a number beyond a double (1e999) is thrown as out of range.
        // The library's message carries the line and column of the fault.
        Fail("", "not valid JSON (" + AssetError::JsonReason(error.what()) + ")");
    }
    // Comes first because it also rejects a root that isn't an object, such as a bare list.
    OnlyKeys(root, "",
             {"pavementWidth", "kerbHeight", "frames", "water", "districts", "junctions", "streets",
              "squares", "buildings", "fences", "stopZones"});
    m_layout.m_pavementWidth = Positive(root, "", "pavementWidth");
    const float kerb = Number(root, "", "kerbHeight");
    // Zero is allowed, unlike for the pavement width: it gives a road level with its pavement.
    if (kerb < 0)
        Fail("kerbHeight", "must not be negative");
    m_layout.m_kerbHeight = kerb;

    // Sections are read in order of dependence: points may name frames, entries carry district
    // numbers, and streets and stop zones refer to junctions by id. Reading a section too early
    // would report existing names as missing.
    Frames(root);
    WaterAreas(root);
    Districts(root);
    Junctions(root);
    Streets(root);
    Squares(root);
    Buildings(root);
    Fences(root);
    StopZones(root);

    // The straightness check leads because it rules out streets without length, whose direction
    // the later steps need. Segments uses each street's neighbouring junctions, so their order
    // must be established by then.
    StraightStreets();
    JunctionsInUse();
    Segments();
    CrossingsHaveJunctions();
    // Fills in each district's stop, which the two checks after it and DeriveWalls use to
    // recognise entry streets. Before this call every district would look as if it had none.
    Stops();
    DistrictsMeetAtEntries();
    StreetsInTheirAreas();
    BridgesOverWater();
    BuildingsOffStreets();
    DeriveWalls();
}

void CityLayoutReader::Reading::Frames(const json& root) {
    const json& list = List(root, "", "frames", false);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = Item("frames", i);
        OnlyKeys(list[i], path, {"name", "origin", "rotation"});
        const std::string name = Text(list[i], path, "name");
        if (m_frames.count(name))
            Fail(Member(path, "name"), "a second frame \"" + name + "\"");
        Frame frame;
        // Origins are read in world coordinates, so frames don't build on one another and their
        // order in the list doesn't matter.
        frame.origin = Point(Required(list[i], path, "origin"), Member(path, "origin"), m_world);
        frame.rotation = Number(list[i], path, "rotation");
        m_frames[name] = frame;
    }
}

void CityLayoutReader::Reading::WaterAreas(const json& root) {
    const json& list = List(root, "", "water", false);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = Item("water", i);
        OnlyKeys(list[i], path, {"name", "min", "max", "depth"});
        CityLayout::Water water;
        water.name = Text(list[i], path, "name");
        water.min = Point(Required(list[i], path, "min"), Member(path, "min"), m_world);
        water.max = Point(Required(list[i], path, "max"), Member(path, "max"), m_world);
        // Requires a real extent on both axes. BridgesOverWater builds the rectangle's corners
        // from min and max and relies on this order.
        if (!(water.min.x < water.max.x && water.min.z < water.max.z))
            Fail(path, "min must lie below max");
        water.depth = Positive(list[i], path, "depth");
        m_layout.m_water.push_back(water);
    }
}

void CityLayoutReader::Reading::Districts(const json& root) {
    const json& list = List(root, "", "districts", true);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = Item("districts", i);
        const json& entry = list[i];
        OnlyKeys(entry, path, {"number", "name", "area", "entry", "stop"});
        CityLayout::District district;
        district.number = Whole(entry, path, "number");
        if (district.number < 0 || district.number > 8)
            Fail(Member(path, "number"), "must be 0 to 8");
        // Looks among the districts stored so far, which is why each one is added to the layout
        // before the next entry is read.
        if (m_layout.FindDistrict(district.number))
            Fail(Member(path, "number"), "a second district " + std::to_string(district.number));
        district.name = Text(entry, path, "name");
        const json& area = Required(entry, path, "area");
        const std::string areaPath = Member(path, "area");
        OnlyKeys(area, areaPath, {"frame", "points"});
        district.area = Points(Required(area, areaPath, "points"), Member(areaPath, "points"),
                               FrameOf(area, areaPath), 3);

        std::optional<RawStop> stop;
        // The presence of either key is an error for the centre, even with a null value. The other
        // districts must have both.
        if (district.number == 0) {
            if (entry.contains("entry") || entry.contains("stop"))
                Fail(path, "the centre is open from the start and has no entry or stop");
        } else {
            stop.emplace();
            stop->entry = Text(entry, path, "entry");
            const std::string stopPath = Member(path, "stop");
            const json& raw = Required(entry, path, "stop");
            OnlyKeys(raw, stopPath, {"frame", "at", "heading", "barrier"});
            // One frame serves both the stop's position and its barrier.
            const Frame& frame = FrameOf(raw, stopPath);
            stop->at = Point(Required(raw, stopPath, "at"), Member(stopPath, "at"), frame);
            // Taken as a world heading: the frame turns the points but not this number. Stops
            // later compares it with the entry street's direction.
            stop->heading = Number(raw, stopPath, "heading");
            const json& barrier = Required(raw, stopPath, "barrier");
            // Points would accept a longer list, so the exact count is checked here before the two
            // ends are picked out.
            if (!barrier.is_array() || barrier.size() != 2)
                Fail(Member(stopPath, "barrier"), "expected two points");
            const auto ends = Points(barrier, Member(stopPath, "barrier"), frame, 2);
            stop->barrierA = ends[0];
            stop->barrierB = ends[1];
        }
        m_layout.m_districts.push_back(district);
        // Added in step with the district, with an empty value for the centre, so that one index
        // serves both lists.
        m_rawStops.push_back(stop);
    }
    if (!m_layout.FindDistrict(0))
        Fail("districts", "the centre, district 0, is missing");
}

void CityLayoutReader::Reading::Junctions(const json& root) {
    const json& list = List(root, "", "junctions", true);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = Item("junctions", i);
        OnlyKeys(list[i], path, {"id", "frame", "at"});
        CityLayout::Junction junction;
        junction.id = Text(list[i], path, "id");
        // Ids must be unique because streets and stop zones find their junctions by them.
        if (m_layout.FindJunction(junction.id) >= 0)
            Fail(Member(path, "id"), "a second junction \"" + junction.id + "\"");
        junction.position = Point(Required(list[i], path, "at"), Member(path, "at"), FrameOf(list[i], path));
        m_layout.m_junctions.push_back(junction);
    }
}

void CityLayoutReader::Reading::Streets(const json& root) {
    const json& list = List(root, "", "streets", true);
    if (list.empty())
        Fail("streets", "a city needs streets");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = Item("streets", i);
        const json& entry = list[i];
        OnlyKeys(entry, path, {"name", "district", "width", "lanes", "bridge", "junctions"});
        CityLayout::Street street;
        street.name = Text(entry, path, "name");
        if (m_layout.FindStreet(street.name) >= 0)
            Fail(Member(path, "name"), "a second street \"" + street.name + "\"");
        street.district = DistrictNumber(entry, path);
        street.width = Positive(entry, path, "width");
        street.lanes = Whole(entry, path, "lanes");
        // Must come before the width test below, as LaneWidth divides by the number of lanes.
        if (street.lanes < 1 || street.lanes > 4)
            Fail(Member(path, "lanes"), "must be 1 to 4 lanes per direction");
        // A width of 10 m with 2 lanes per direction gives 10 / 4 = 2.5 m and passes; 9 m gives
        // 2.25 m and fails.
        if (street.LaneWidth() < 2.5f)
            Fail(path, "lanes narrower than 2.5 m: widen the street or drop a lane");
        street.bridge = Flag(entry, path, "bridge");
        const json& ids = List(entry, path, "junctions", true);
        if (ids.size() < 2)
            Fail(Member(path, "junctions"), "a street runs between at least two junctions");
        for (std::size_t k = 0; k < ids.size(); ++k) {
            const std::string idPath = Item(Member(path, "junctions"), k);
            if (!ids[k].is_string())
                Fail(idPath, "expected a junction id");
            const int junction = m_layout.FindJunction(ids[k].get<std::string>());
            if (junction < 0)
                Fail(idPath, "no junction \"" + ids[k].get<std::string>() + "\"");
            // A straight line can't pass the same junction twice, and catching it here gives a
            // clearer message than the order check in StraightStreets would.
            if (std::find(street.junctions.begin(), street.junctions.end(), junction) !=
                street.junctions.end())
                Fail(idPath, "junction \"" + ids[k].get<std::string>() + "\" listed twice");
            // Stored as an index, which stays valid because the junction list is complete by now
            // and isn't changed afterwards.
            street.junctions.push_back(junction);
        }
        // A street has no coordinates of its own; its ends are copies of the positions of its
        // first and last junctions.
        street.start = m_layout.m_junctions[street.junctions.front()].position;
        street.end = m_layout.m_junctions[street.junctions.back()].position;
        m_layout.m_streets.push_back(street);
    }
}

void CityLayoutReader::Reading::Squares(const json& root) {
    const json& list = List(root, "", "squares", false);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = Item("squares", i);
        OnlyKeys(list[i], path, {"district", "centre", "size"});
        CityLayout::Square square;
        square.district = DistrictNumber(list[i], path);
        square.centre = Point(Required(list[i], path, "centre"), Member(path, "centre"), m_world);
        // The world frame is deliberate: a turned or shifted frame would mix the two sizes or add
        // its origin to them.
        const Vector3 size = Point(Required(list[i], path, "size"), Member(path, "size"), m_world);
        if (!(size.x > 0 && size.z > 0))
            Fail(Member(path, "size"), "must be positive");
        square.sizeX = size.x;
        square.sizeZ = size.z;
        m_layout.m_squares.push_back(square);
    }
}

void CityLayoutReader::Reading::Buildings(const json& root) {
    const json& list = List(root, "", "buildings", false);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = Item("buildings", i);
        OnlyKeys(list[i], path, {"district", "frame", "centre", "size", "height", "rotation"});
        const Frame& frame = FrameOf(list[i], path);
        CityLayout::Building building;
        building.district = DistrictNumber(list[i], path);
        building.centre = Point(Required(list[i], path, "centre"), Member(path, "centre"), frame);
        // The centre goes through the entry's frame but the size must not, as it is measured
        // before the turn. The frame's turn enters through the rotation below.
        const Vector3 size = Point(Required(list[i], path, "size"), Member(path, "size"), m_world);
        if (!(size.x > 0 && size.z > 0))
            Fail(Member(path, "size"), "must be positive");
        building.sizeX = size.x;
        building.sizeZ = size.z;
        building.height = Positive(list[i], path, "height");
        // The building's own turn adds to that of its frame: a frame at 30 with a rotation of 15
        // gives 45.
        building.rotation =
            frame.rotation + (list[i].contains("rotation") ? Number(list[i], path, "rotation") : 0.f);
        m_layout.m_buildings.push_back(building);
    }
}

void CityLayoutReader::Reading::Fences(const json& root) {
    const json& list = List(root, "", "fences", false);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = Item("fences", i);
        OnlyKeys(list[i], path, {"district", "frame", "points", "height"});
        CityLayout::Fence fence;
        fence.district = DistrictNumber(list[i], path);
        fence.points =
            Points(Required(list[i], path, "points"), Member(path, "points"), FrameOf(list[i], path), 2);
        fence.height = Positive(list[i], path, "height");
        m_layout.m_fences.push_back(fence);
    }
}

// Stores junction indices, so it has to run after Junctions.
void CityLayoutReader::Reading::StopZones(const json& root) {
    const json& list = List(root, "", "stopZones", false);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = Item("stopZones", i);
        OnlyKeys(list[i], path, {"junction"});
        const std::string id = Text(list[i], path, "junction");
        const int junction = m_layout.FindJunction(id);
        if (junction < 0)
            Fail(Member(path, "junction"), "no junction \"" + id + "\"");
        m_layout.m_stopZones.push_back(junction);
    }
}

// Measures every junction against the line from the street's first junction to its last: how far
// it lies off the line and how far along it.
void CityLayoutReader::Reading::StraightStreets() {
    for (std::size_t s = 0; s < m_layout.m_streets.size(); ++s) {
        const auto& street = m_layout.m_streets[s];
        const float length = street.Length();
        // Guards the division below and gives the street a usable direction for the later steps.
        if (length < 2 * onLineTolerance)
            Fail(StreetName(s), "starts and ends at the same place");
        const Vector3 direction = Flat(street.end - street.start) / length;
        float previous = 0;
        for (std::size_t k = 1; k < street.junctions.size(); ++k) {
            const auto& junction = m_layout.m_junctions[street.junctions[k]];
            const Vector3 offset = Flat(junction.position - street.start);
            // The direction has unit length, so this is the sideways distance in metres.
            if (std::fabs(Cross2(direction, offset)) > onLineTolerance)
                Fail(StreetName(s), "junction " + junction.id + " is off the straight line from " +
                                        m_layout.m_junctions[street.junctions.front()].id + " to " +
                                        m_layout.m_junctions[street.junctions.back()].id);
            const float along = Dot2(direction, offset);
            // Each junction must lie more than 5 cm beyond the one before. Distances of 0, 40 and
            // 35 fail at the third. The last junction is checked as well, which keeps the middle
            // ones short of the street's end.
            if (along <= previous + onLineTolerance)
                Fail(StreetName(s), "junction " + junction.id + " is out of order");
            previous = along;
        }
    }
}

// A junction that no street lists would take part in no segment and is most likely a slip in the
// description, so it is refused.
void CityLayoutReader::Reading::JunctionsInUse() const {
    std::vector<bool> used(m_layout.m_junctions.size(), false);
    for (const auto& street : m_layout.m_streets)
        for (int junction : street.junctions)
            used[junction] = true;
    for (std::size_t j = 0; j < used.size(); ++j)
        if (!used[j])
            Fail(JunctionName(j), "no street passes through it");
}

// How far the junction box reaches along `street`: the largest reach over the other streets
// listing that junction. On an 8 m street, a 10 m one at right angles gives 5 / 1 + 4 * 0 = 5 m;
// at 45 degrees it gives 5 / 0.707 + 4 = 11.07 m. At a dead end no other street counts and the
// result is 0.
float CityLayoutReader::Reading::Clearance(int junction, int street) const {
    const auto& self = m_layout.m_streets[street];
    const Vector3 direction = Flat(self.Direction());
    float clearance = 0;
    for (std::size_t other = 0; other < m_layout.m_streets.size(); ++other) {
        const auto& crossing = m_layout.m_streets[other];
        if (static_cast<int>(other) == street ||
            std::find(crossing.junctions.begin(), crossing.junctions.end(), junction) ==
                crossing.junctions.end())
            continue;
        const Vector3 across = Flat(crossing.Direction());
        const float sine = std::fabs(Cross2(direction, across)), cosine = std::fabs(Dot2(direction, across));
        // A street that carries on in nearly the same direction makes no box. Skipping it also
        // keeps the divisions by the sine away from zero.
        if (sine < crossingSine)
            continue;
        // The box where the two roadways overlap, measured along this street.
        clearance = std::max(clearance, crossing.HalfWidth() / sine + self.HalfWidth() * cosine / sine);
    }
    return clearance;
}

// Cuts each street into the stretches between neighbouring junctions, so four junctions make three
// segments. Clearance looks at every street, so the street list must be complete first.
void CityLayoutReader::Reading::Segments() {
    for (std::size_t s = 0; s < m_layout.m_streets.size(); ++s) {
        const auto& street = m_layout.m_streets[s];
        for (std::size_t k = 0; k + 1 < street.junctions.size(); ++k) {
            CityLayout::Segment segment;
            segment.street = static_cast<int>(s);
            segment.from = street.junctions[k];
            segment.to = street.junctions[k + 1];
            segment.clearFrom = Clearance(segment.from, segment.street);
            segment.clearTo = Clearance(segment.to, segment.street);
            // A 60 m stretch with clearances of 5 and 7 keeps 48 m open. One of 12 m would keep
            // nothing, leaving no room for lanes between its boxes.
            if (segment.Length(m_layout) - segment.clearFrom - segment.clearTo < leastOpenStretch)
                Fail(StreetName(s), "the stretch from " + m_layout.m_junctions[segment.from].id + " to " +
                                        m_layout.m_junctions[segment.to].id +
                                        " is swallowed by its junctions");
            m_layout.m_segments.push_back(segment);
        }
    }
}

// Compares each pair of streets once. Two streets may meet only at a junction that both list, and
// may not lie along each other.
void CityLayoutReader::Reading::CrossingsHaveJunctions() const {
    const auto& streets = m_layout.m_streets;
    for (std::size_t a = 0; a < streets.size(); ++a) {
        for (std::size_t b = a + 1; b < streets.size(); ++b) {
            const auto& p = streets[a];
            const auto& q = streets[b];
            const auto meeting = Intersect(p.start, p.end, q.start, q.end);
            if (!meeting) {
                // Parallel streets may still lie along one another.
                const bool collinear =
                    std::fabs(Cross2(Flat(p.Direction()), Flat(q.start - p.start))) < onLineTolerance &&
                    std::fabs(Cross2(Flat(p.Direction()), Flat(q.Direction()))) < 1e-4f;
                if (!collinear)
                    continue;
                // Both ends of q measured along p. They come in descending order when q runs the
                // other way, hence the min and max below. On a 100 m street p, ends at 120 and 80
                // overlap it by 100 - 80 = 20 m and fail; ends at 120 and 100 only touch and pass.
                const float lo = Dot2(Flat(p.Direction()), Flat(q.start - p.start));
                const float hi = Dot2(Flat(p.Direction()), Flat(q.end - p.start));
                if (std::min(std::max(lo, hi), p.Length()) - std::max(std::min(lo, hi), 0.f) >
                    onLineTolerance)
                    Fail(StreetName(b), "runs along " + StreetName(a));
                continue;
            }
            const Vector3 point = p.start + (p.end - p.start) * meeting->first;
            // The junction must be listed by both streets and also lie at the meeting point. Half
            // a metre is allowed rather than 5 cm because, at a shallow angle, a small sideways
            // offset shifts the meeting point much further along the street.
            const bool shared = std::any_of(p.junctions.begin(), p.junctions.end(), [&](int j) {
                return std::find(q.junctions.begin(), q.junctions.end(), j) != q.junctions.end() &&
                       Vector3::Distance(m_layout.m_junctions[j].position, point) < 10 * onLineTolerance;
            });
            if (!shared)
                Fail(StreetName(b), "crosses " + StreetName(a) + " away from a junction");
        }
    }
}

// Turns each raw stop into a checked CityLayout::Stop. Along the entry street the order must be
// outer junction, stop, barrier, inner junction, with distances measured from the outer one.
void CityLayoutReader::Reading::Stops() {
    for (std::size_t d = 0; d < m_layout.m_districts.size(); ++d) {
        if (!m_rawStops[d])
            continue;
        auto& district = m_layout.m_districts[d];
        const RawStop& raw = *m_rawStops[d];
        const std::string path = Item("districts", d);
        const int entry = m_layout.FindStreet(raw.entry);
        if (entry < 0)
            Fail(Member(path, "entry"), "no street \"" + raw.entry + "\"");
        const auto& street = m_layout.m_streets[entry];
        if (street.district != district.number)
            Fail(Member(path, "entry"),
                 "street " + street.name + " belongs to district " + std::to_string(street.district));
        // With just two junctions, one end is the outer one and the other the inner, and no side
        // street can join between them and lead round the barrier.
        if (street.junctions.size() != 2)
            Fail(Member(path, "entry"),
                 "entry street " + street.name + " must run between two junctions only");

        // The outer end is where the entry street meets the streets of a neighbouring district.
        auto joinsOtherDistrict = [&](int junction) {
            for (const auto& other : m_layout.m_streets)
                if (other.district != district.number &&
                    std::find(other.junctions.begin(), other.junctions.end(), junction) !=
                        other.junctions.end())
                    return true;
            return false;
        };
        const bool startJoins = joinsOtherDistrict(street.junctions.front());
        const bool endJoins = joinsOtherDistrict(street.junctions.back());
        // Equal answers are both wrong: if neither end joins, the district is cut off, and if both
        // do, there is no telling which end is the outer one.
        if (startJoins == endJoins)
            Fail(Member(path, "entry"),
                 "entry street " + street.name + " must join another district's street at one end");
        CityLayout::Stop stop;
        stop.entryStreet = entry;
        stop.outerJunction = startJoins ? street.junctions.front() : street.junctions.back();
        const int innerJunction = startJoins ? street.junctions.back() : street.junctions.front();
        const Vector3 outer = m_layout.m_junctions[stop.outerJunction].position;
        // The street may be drawn in either direction, so the way into the district is worked out
        // from the junctions instead of taken from start to end.
        const Vector3 inward = Flat(m_layout.m_junctions[innerJunction].position - outer).normalized();
        const float length = street.Length();

        const std::string stopPath = Member(path, "stop");
        // Allows one degree of deviation. Comparing directions instead of angles makes 359.5 and 0
        // count as half a degree apart.
        if (Dot2(inward, CityLayout::HeadingDirection(raw.heading)) < std::cos(1.0 * degreesToRadians))
            Fail(Member(stopPath, "heading"), "must point along " + street.name + " into the district");
        const float stopAlong = Dot2(inward, Flat(raw.at - outer));
        // The stop must lie on the roadway, at most half its width from the centre line, and
        // strictly between the two ends.
        if (std::fabs(Cross2(inward, Flat(raw.at - outer))) > street.HalfWidth() || stopAlong <= 0 ||
            stopAlong >= length)
            Fail(Member(stopPath, "at"), "not on its entry street " + street.name);

        // The street is rebuilt from its outer end so that `first` is the fraction travelled
        // inward. On a 40 m street, 0.5 puts the barrier at 20 m, which passes for a stop at 12 m
        // and fails for one at 25 m.
        const auto crossing = Intersect(outer, outer + inward * length, raw.barrierA, raw.barrierB);
        // An 8 m street with 3 m pavements is 14 m across, so with the tolerance its barrier must
        // be at least 13.95 m long.
        const float paved = street.width + 2 * m_layout.m_pavementWidth;
        if (!crossing || crossing->first * length <= stopAlong || crossing->first >= 1)
            Fail(Member(stopPath, "barrier"),
                 "must cross " + street.name + " between the stop and the district");
        if (Vector3::Distance(raw.barrierA, raw.barrierB) < paved - onLineTolerance)
            Fail(Member(stopPath, "barrier"), "must span the road and both pavements of " + street.name);

        stop.position = raw.at;
        stop.heading = raw.heading;
        stop.barrierStart = raw.barrierA;
        stop.barrierEnd = raw.barrierB;
        stop.barrierDistance = crossing->first * length;
        district.stop = stop;
    }
}

// Where several districts share a junction, exactly one may be the host, with a street there that
// isn't its entry; the others must arrive by their entry streets' outer ends. A through street of
// district 0 meeting the entries of 1 and 2 passes.
void CityLayoutReader::Reading::DistrictsMeetAtEntries() const {
    for (std::size_t j = 0; j < m_layout.m_junctions.size(); ++j) {
        std::map<int, bool> onlyEntering; // district -> every street of it here is its entry street
        for (std::size_t s = 0; s < m_layout.m_streets.size(); ++s) {
            const auto& street = m_layout.m_streets[s];
            if (std::find(street.junctions.begin(), street.junctions.end(), static_cast<int>(j)) ==
                street.junctions.end())
                continue;
            const auto* district = m_layout.FindDistrict(street.district);
            const bool isEntry = district->stop && district->stop->entryStreet == static_cast<int>(s) &&
                                 district->stop->outerJunction == static_cast<int>(j);
            // The first street of a district sets the value, and later ones can only turn it
            // false: one ordinary street is enough to make the district a host here.
            auto [it, fresh] = onlyEntering.emplace(street.district, isEntry);
            if (!fresh)
                it->second = it->second && isEntry;
        }
        // Streets of a single district may meet freely.
        if (onlyEntering.size() < 2)
            continue;
        const auto hosts =
            std::count_if(onlyEntering.begin(), onlyEntering.end(), [](auto& e) { return !e.second; });
        // Two hosts mean two districts joined by ordinary streets, which would bypass the
        // barriers. No host means that entry streets meet with no neighbour's street to lead into.
        if (hosts != 1) {
            std::string districts;
            for (const auto& [number, entering] : onlyEntering)
                districts += (districts.empty() ? "" : " and ") + std::to_string(number);
            Fail(JunctionName(j),
                 "streets of districts " + districts +
                     " meet here; a district joins its neighbour only through its entry street");
        }
    }
}

// Tests the junctions of each street against its district's outline. Only the outer junction of an
// entry street is exempt.
void CityLayoutReader::Reading::StreetsInTheirAreas() const {
    for (std::size_t s = 0; s < m_layout.m_streets.size(); ++s) {
        const auto& street = m_layout.m_streets[s];
        const auto* district = m_layout.FindDistrict(street.district);
        for (int junction : street.junctions) {
            if (district->stop && district->stop->entryStreet == static_cast<int>(s) &&
                district->stop->outerJunction == junction)
                continue; // lies in the neighbouring district
            if (!InsidePolygon(m_layout.m_junctions[junction].position, district->area))
                Fail(StreetName(s), "junction " + m_layout.m_junctions[junction].id +
                                        " lies outside the area of district " +
                                        std::to_string(district->number));
        }
    }
}

void CityLayoutReader::Reading::BridgesOverWater() const {
    for (std::size_t s = 0; s < m_layout.m_streets.size(); ++s) {
        const auto& street = m_layout.m_streets[s];
        const CityLayout::Water* crossed = nullptr;
        for (const auto& water : m_layout.m_water) {
            // The corners go round the rectangle in order, so each neighbouring pair, including
            // the last with the first, is one of its sides.
            const Vector3 corners[4] = {
                water.min, {water.max.x, 0, water.min.z}, water.max, {water.min.x, 0, water.max.z}};
            bool meets = false;
            for (int k = 0; k < 4 && !meets; ++k)
                meets = Intersect(street.start, street.end, corners[k], corners[(k + 1) % 4]).has_value();
            // A street lying wholly within the water meets none of its sides. Without a meeting
            // the street is either entirely inside or entirely outside, so testing one point
            // settles it.
            const Vector3 middle = (street.start + street.end) * 0.5f;
            meets = meets || (middle.x > water.min.x && middle.x < water.max.x && middle.z > water.min.z &&
                              middle.z < water.max.z);
            if (meets)
                crossed = &water;
        }
        // The flag and the geometry must agree both ways. If several waters are met, the message
        // names the last of them.
        if (crossed && !street.bridge)
            Fail(StreetName(s), "crosses the water \"" + crossed->name + "\" but is not a bridge");
        if (!crossed && street.bridge)
            Fail(StreetName(s), "is a bridge over no water");
    }
}

// Treats each street as one rectangle of roadway plus pavements and each building as its turned
// footprint, then tests every pair for overlap.
void CityLayoutReader::Reading::BuildingsOffStreets() const {
    std::vector<GroundRect> paved;
    for (const auto& street : m_layout.m_streets) {
        const Vector3 along = Flat(street.Direction());
        // Built in the order of the streets, so an index into `paved` also finds the street's name
        // for the message.
        paved.push_back({(street.start + street.end) * 0.5f, along, CityLayout::RightOf(along),
                         street.Length() / 2, street.HalfWidth() + m_layout.m_pavementWidth});
    }
    for (std::size_t b = 0; b < m_layout.m_buildings.size(); ++b) {
        const auto& building = m_layout.m_buildings[b];
        const Vector3 along = CityLayout::HeadingDirection(building.rotation);
        // Follows the meaning of the sizes in Building: sizeZ lies along the heading and sizeX
        // across it.
        const GroundRect footprint{building.centre, CityLayout::RightOf(along), along, building.sizeX / 2,
                                   building.sizeZ / 2};
        for (std::size_t s = 0; s < paved.size(); ++s)
            if (Overlap(footprint, paved[s]))
                Fail(Item("buildings", b), "stands on street " + m_layout.m_streets[s].name);
        const auto& area = m_layout.FindDistrict(building.district)->area;
        // The signs -1 and 1 on the two axes give the four corners. A corner on the outline itself
        // passes.
        for (float i : {-1.f, 1.f})
            for (float k : {-1.f, 1.f})
                if (!InsidePolygon(building.centre + footprint.axisA * (i * footprint.halfA) +
                                       footprint.axisB * (k * footprint.halfB),
                                   area))
                    Fail(Item("buildings", b),
                         "lies outside the area of district " + std::to_string(building.district));
    }
}

// Works edge by edge: collects the stretches to leave out as distances from the edge's first
// point, sorts them, and builds walls on what remains.
void CityLayoutReader::Reading::DeriveWalls() {
    // Each district's outline is walled, once where two outlines share an edge, with a gap
    // wherever an entry street passes through; the stop's barrier closes that gap.
    std::vector<CityLayout::Wall> walls;
    for (const auto& district : m_layout.m_districts) {
        const auto& area = district.area;
        for (std::size_t i = 0; i < area.size(); ++i) {
            // The remainder brings the last point back to the first, closing the outline.
            const Vector3 a = area[i], b = area[(i + 1) % area.size()];
            const float length = Flat(b - a).magnitude();
            // Such an edge is too short for a wall, and one without length would make the division
            // below fail.
            if (length < onLineTolerance)
                continue;
            const Vector3 direction = Flat(b - a) / length;
            std::vector<std::pair<float, float>> removed;
            // Leaves out what walls of earlier edges already cover, so a shared edge is walled by
            // the district that comes first. Both ends of a wall must lie on this edge's line. A
            // covered stretch may reach past the edge or miss it altogether; the sweep below copes
            // with both.
            for (const auto& wall : walls) {
                if (std::fabs(Cross2(direction, Flat(wall.start - a))) > onLineTolerance ||
                    std::fabs(Cross2(direction, Flat(wall.end - a))) > onLineTolerance)
                    continue;
                const float p = Dot2(direction, Flat(wall.start - a)),
                            q = Dot2(direction, Flat(wall.end - a));
                removed.emplace_back(std::min(p, q), std::max(p, q));
            }
            // Looks at the entry streets of all districts, since a street entering one district
            // also passes through its neighbour's outline. On a shared edge this also keeps the
            // gap left in the earlier wall from being filled the second time round.
            for (const auto& other : m_layout.m_districts) {
                if (!other.stop)
                    continue;
                const auto& entry = m_layout.m_streets[other.stop->entryStreet];
                const auto crossing = Intersect(a, b, entry.start, entry.end);
                if (!crossing)
                    continue;
                // A street crossing at a slant needs a wider gap. The lower bound of 0.34 keeps
                // that gap from growing without limit when street and edge are nearly parallel.
                const float sine =
                    std::max(std::fabs(Cross2(direction, Flat(entry.Direction()))), crossingSine);
                // With an 8 m street and 3 m pavements, half the gap is 7 m at right angles and 7
                // / 0.5 = 14 m at 30 degrees.
                const float half = (entry.HalfWidth() + m_layout.m_pavementWidth) / sine;
                removed.emplace_back(crossing->first * length - half, crossing->first * length + half);
            }
            // The sweep needs the stretches by ascending start, because `from` only moves forward.
            std::sort(removed.begin(), removed.end());
            float from = 0;
            // Reads `from` as it stands at the moment of the call, and drops pieces of 5 cm or
            // less as well as empty or reversed ones.
            auto emit = [&](float to) {
                if (to - from > onLineTolerance)
                    walls.push_back({a + direction * from, a + direction * to});
            };
            // On a 100 m edge with 0 to 20 and 45 to 59 removed, nothing comes before 0, then a
            // wall runs from 20 to 45, and the call after the loop adds 59 to 100.
            for (const auto& [lo, hi] : removed) {
                if (lo > from)
                    emit(std::min(lo, length));
                // The maximum matters when one stretch lies within another: a shorter one that
                // ends earlier must not move `from` back.
                from = std::max(from, hi);
                if (from >= length)
                    break;
            }
            // Adds the rest of the edge after the last gap. If the stretches reached the end,
            // `from` is at or past `length` and nothing is added.
            emit(length);
        }
    }
    m_layout.m_walls = std::move(walls);
}

// The layout reaches the caller only if every check passed; an exception discards the partly
// filled one.
CityLayout CityLayoutReader::Read(const std::string& text, const std::string& sourceName) {
    CityLayout layout;
    Reading(sourceName, layout).Everything(text);
    return layout;
}

} // namespace kerbside
