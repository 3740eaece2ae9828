/*
 * Turns the JSON text of a surface preset into a SurfacePresetTable, checking each value it looks
 * up for type and range on the way. A path goes through ReadFile to Read, which runs a
 * PresetReading over the text and then sizes the per-surface flag lists. Those two throw
 * AssetError at the first fault, while Parse and Load wrap them, log the fault as a warning and
 * hand back an empty table. Register ties Load to a resource path. Keys the reader does not ask
 * for are ignored without a message.
 */
#include "scenes/SurfacePresetAsset.hpp"

#include "scenes/AssetFolder.hpp"

#include <nlohmann/json.hpp>

#include "car/PuffEmitter.hpp"
#include "car/SurfacePresetTable.hpp"
#include "core/Log.hpp"
#include "core/Resources.hpp"
#include "core/SceneObject.hpp"
#include "core/SmallFileReader.hpp"
#include "scenes/AssetError.hpp"

namespace kerbside {
namespace {

using json = nlohmann::json;

// A few surfaces of a few hundred bytes each: anything bigger is not this asset.
constexpr std::size_t kLargestFile = SmallFileReader::kOneMebibyte;
// The limit is inclusive: 64 surfaces pass, and a list of 65 is refused before its first entry is
// read.
constexpr std::size_t kMostSurfaces = 64;
// Puffs each emitter keeps ready: enough for thick smoke, few enough to allocate at once.
constexpr int kMostPuffs = 4096;
// Slips, curve values and stiffness of a friction curve: real tyres stay below 2.
constexpr double kLargestCurveValue = 10;

// Builds the dotted path shown in messages: "addsurface[2]" and "clip" give "addsurface[2].clip".
// The root's path is empty, so its keys appear without a leading dot.
std::string Member(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

// One pass over the text of a preset, checking every value as it is read: its type and its range.
// The first fault is thrown naming the source and the entry.
class PresetReading {
  public:
    explicit PresetReading(std::string source) : m_source(std::move(source)) {}

    // The table is returned only when every check has passed; a fault throws out of here and the
    // half-filled table is dropped with it.
    std::shared_ptr<SurfacePresetTable> Everything(const std::string& text) const {
        json root;
        // The parser's own exception type is turned into AssetError here, because that is the only
        // type Parse and Load catch.
        try {
            root = json::parse(text);
        } catch (const json::exception& error) {
            // Syntax, and numbers beyond a double (1e999), which the parser throws as out of range.
            Fail("", "not valid JSON (" + AssetError::JsonReason(error.what()) + ")");
        }
        ExpectObject(root, "");
        auto preset = std::make_shared<SurfacePresetTable>();
        Whole(root, "", "surfaceindex", 0, 1000, preset->surfaceindex);
        // A missing list leaves the table without surfaces, but a key that is present with null is
        // not an array and fails.
        if (const json* list = Find(root, "addsurface")) {
            if (!list->is_array())
                Fail("addsurface", "expected a list");
            if (list->size() > kMostSurfaces)
                Fail("addsurface", "more than " + std::to_string(kMostSurfaces) + " surfaces");
            for (std::size_t i = 0; i < list->size(); ++i)
                preset->addsurface.push_back(Surface((*list)[i], "addsurface[" + std::to_string(i) + "]"));
        }
        return preset;
    }

  private:
    // Never returns, so the code after a failed check can rely on the check. An empty `where`
    // stands for the whole text and leaves only the source name before the message.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw AssetError(m_source + ": " + (where.empty() ? "" : where + ": ") + what);
    }

    void ExpectObject(const json& value, const std::string& path) const {
        if (!value.is_object())
            Fail(path, "expected an object");
    }

    // The pointer leads into the parsed tree and is good only while that tree lives. A key holding
    // null is still found, so null is reported as a wrong type instead of counting as left out.
    static const json* Find(const json& object, const char* key) {
        const auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    // Each reader leaves the field as it is when the key is left out.
    void Number(const json& object, const std::string& path, const char* key, double least, double most,
                float& field) const {
        if (const json* value = Find(object, key))
            field = NumberIn(*value, Member(path, key), least, most);
    }

    float NumberIn(const json& value, const std::string& path, double least, double most) const {
        if (!value.is_number())
            Fail(path, "expected a number");
        const double number = value.get<double>();
        // Both bounds are allowed. The negated form also refuses a NaN, for which either
        // comparison would be false.
        if (!(number >= least && number <= most))
            Fail(path, "must be from " + Shown(least) + " to " + Shown(most));
        // Narrowed only after the check in double: 1.00000001 is refused against a limit of 1,
        // though as a float it would round to exactly 1.
        return static_cast<float>(number);
    }

    void Whole(const json& object, const std::string& path, const char* key, int least, int most,
               int& field) const {
        const json* value = Find(object, key);
        if (!value)
            return;
        const std::string where = Member(path, key);
        const std::string range =
            "must be a whole number from " + std::to_string(least) + " to " + std::to_string(most);
        // A number written with a fraction, even 3.0, is held as floating point and refused here.
        // So is an integer too large for 64 bits, which the parser also stores as a double.
        if (!value->is_number_integer())
            Fail(where, range);
        // Read as the widest type it comes in, so that nothing wraps before the check.
        long long number = 0;
        // The parser keeps non-negative integers as unsigned. 18446744073709551615 cast straight
        // to long long would turn into -1, so the upper bound is tested before the cast. That test
        // needs `most` to be zero or more.
        if (value->is_number_unsigned()) {
            const auto unsignedNumber = value->get<unsigned long long>();
            if (unsignedNumber > static_cast<unsigned long long>(most))
                Fail(where, range);
            number = static_cast<long long>(unsignedNumber);
        } else {
            number = value->get<long long>();
        }
        if (number < least || number > most)
            Fail(where, range);
        field = static_cast<int>(number);
    }

    void Flag(const json& object, const std::string& path, const char* key, bool& field) const {
        if (const json* value = Find(object, key)) {
            if (!value->is_boolean())
                Fail(Member(path, key), "expected true or false");
            field = value->get<bool>();
        }
    }

    void Text(const json& object, const std::string& path, const char* key, std::string& field) const {
        if (const json* value = Find(object, key)) {
            if (!value->is_string())
                Fail(Member(path, key), "expected a string");
            field = value->get<std::string>();
        }
    }

    // std::to_string writes six decimals, which are trimmed for messages: 0.01 goes from
    // "0.010000" to "0.01", and 100 from "100.000000" to "100." and then "100". The point stops
    // the trimming before it reaches the zeros of the whole part.
    static std::string Shown(double number) {
        std::string text = std::to_string(number);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    }

    // Works for any type with these five fields, so both slips share it; what only one of them has
    // is read in Surface. Keys are matched by case, including the capital in "Stiffness".
    template <class Slip> void Curve(const json& object, const std::string& path, Slip& slip) const {
        ExpectObject(object, path);
        Number(object, path, "asymptoteslip", 0, kLargestCurveValue, slip.asymptoteslip);
        Number(object, path, "asymptotevalue", 0, kLargestCurveValue, slip.asymptotevalue);
        Number(object, path, "extremumslip", 0, kLargestCurveValue, slip.extremumslip);
        Number(object, path, "extremumvalue", 0, kLargestCurveValue, slip.extremumvalue);
        Number(object, path, "Stiffness", 0, kLargestCurveValue, slip.Stiffness);
    }

    // `color` comes in holding the defaults, so a list of three numbers keeps the default alpha.
    Color ColorOf(const json& value, const std::string& path, Color color) const {
        if (!value.is_array() || value.size() < 3 || value.size() > 4)
            Fail(path, "expected a colour [r, g, b] or [r, g, b, a]");
        color.r = NumberIn(value[0], path + "[0]", 0, 1);
        color.g = NumberIn(value[1], path + "[1]", 0, 1);
        color.b = NumberIn(value[2], path + "[2]", 0, 1);
        if (value.size() > 3)
            color.a = NumberIn(value[3], path + "[3]", 0, 1);
        return color;
    }

    // A particle system described by its look: a puff emitter with these settings.
    Template Particles(const json& object, const std::string& path) const {
        ExpectObject(object, path);
        // Never attached to an object: it only supplies the emitter's own defaults for keys left
        // out and collects the values read.
        PuffEmitter look;
        std::string name = "Particles";
        Text(object, path, "name", name);
        if (const json* color = Find(object, "color"))
            look.color = ColorOf(*color, Member(path, "color"), look.color);
        Number(object, path, "startSize", 0, 100, look.startSize);
        Number(object, path, "endSize", 0, 100, look.endSize);
        Number(object, path, "lifetime", 0.01, 60, look.lifetime);
        Number(object, path, "riseSpeed", -100, 100, look.riseSpeed);
        Whole(object, path, "poolSize", 1, kMostPuffs, look.poolSize);
        // Copied into plain locals so that the lambda captures just these values, not a whole
        // component, and can still run after `look` is gone.
        const Color color = look.color;
        const float startSize = look.startSize, endSize = look.endSize, lifetime = look.lifetime;
        const float riseSpeed = look.riseSpeed;
        const int poolSize = look.poolSize;
        return Template(name, [=](SceneObject& root) {
            root.tag = PuffEmitter::kParticlesTag;
            auto& emitter = root.AddComponent<PuffEmitter>();
            emitter.color = color;
            emitter.startSize = startSize;
            emitter.endSize = endSize;
            emitter.lifetime = lifetime;
            emitter.riseSpeed = riseSpeed;
            emitter.poolSize = poolSize;
        });
    }

    SurfacePresetTable::AddSurface Surface(const json& object, const std::string& path) const {
        ExpectObject(object, path);
        SurfacePresetTable::AddSurface s;
        Text(object, path, "SurfaceName", s.SurfaceName);
        Flag(object, path, "usewheelfrictincurve", s.usewheelfrictincurve);
        Text(object, path, "TerrainName", s.TerrainName);
        Flag(object, path, "IsTerrain", s.IsTerrain);
        Flag(object, path, "EmitParticle", s.EmitParticle);
        Whole(object, path, "TerrainTextureIndex", 0, 255, s.TerrainTextureIndex);
        Text(object, path, "TagName", s.TagName);
        Text(object, path, "clip", s.clip);
        if (const json* particles = Find(object, "ParticleTemplate"))
            s.ParticleTemplate = Particles(*particles, Member(path, "ParticleTemplate"));
        if (const json* forward = Find(object, "forwardslip")) {
            // Curve has to come first, since it refuses a value that is not an object; Text alone
            // would find no key in it and pass over it silently.
            Curve(*forward, Member(path, "forwardslip"), s.forwardslip);
            Text(*forward, Member(path, "forwardslip"), "PhysicsWheelTagName",
                 s.forwardslip.PhysicsWheelTagName);
        }
        if (const json* side = Find(object, "sideslip"))
            Curve(*side, Member(path, "sideslip"), s.sideslip);
        return s;
    }

    std::string m_source;
};

} // namespace

std::string SurfacePresetAsset::DefaultPath() {
    return (AssetFolder::Path() / "Surfaces" / "SurfacePreset.json").string();
}

// Throws AssetError on a fault. An empty object is valid and gives a table with default fields and
// no surfaces.
std::shared_ptr<SurfacePresetTable> SurfacePresetAsset::Read(const std::string& text,
                                                             const std::string& sourceName) {
    auto preset = PresetReading(sourceName).Everything(text);
    // One fold-out and one wheel-preset flag per surface, as the editing view keeps them.
    preset->m_surafaceFoldout.assign(preset->addsurface.size(), false);
    preset->physicswheelpreset.assign(preset->addsurface.size(), false);
    return preset;
}

std::shared_ptr<SurfacePresetTable> SurfacePresetAsset::ReadFile(const std::string& path) {
    std::string text, why;
    if (!SmallFileReader::Read(path, kLargestFile, text, why))
        throw AssetError(path + ": cannot be read (" + why + ")");
    return Read(text, path);
}

// Never returns null: on a fault the caller gets a fresh table, with nothing kept from the entries
// read before it. Exceptions other than AssetError pass through.
std::shared_ptr<SurfacePresetTable> SurfacePresetAsset::Parse(const std::string& text,
                                                              const std::string& sourceName) {
    try {
        return Read(text, sourceName);
    } catch (const AssetError& error) {
        Log::Warning(std::string(error.what()) + "; no surfaces");
        return std::make_shared<SurfacePresetTable>();
    }
}

// The same fallback for a file, covering both one that cannot be read and one whose content is
// refused.
std::shared_ptr<SurfacePresetTable> SurfacePresetAsset::Load(const std::string& path) {
    try {
        return ReadFile(path);
    } catch (const AssetError& error) {
        Log::Warning(std::string(error.what()) + "; no surfaces");
        return std::make_shared<SurfacePresetTable>();
    }
}

// Reads nothing itself; the file is opened when the loader is called. The loader holds its own
// copy of the path, and a bad file gives it an empty table instead of an exception.
void SurfacePresetAsset::Register(const std::string& path) {
    Resources::Register<SurfaceTable>(SurfaceTable::kResourcePath,
                                      [path]() -> std::shared_ptr<SurfaceTable> { return Load(path); });
}

} // namespace kerbside
