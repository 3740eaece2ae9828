/*
 * Checks how surface preset JSON is read and how faults in it are reported. Read throws an
 * AssetError that names the file and the entry, while Parse gives a preset without surfaces for
 * the same text. The fault table drives most of this: a good preset gets one value replaced, is
 * turned back into text and goes through both calls. The remaining tests cover text that fails as
 * a whole, the limit on the number of surfaces, the game's own preset and a path that is no
 * regular file.
 */
#include "scenes/SurfacePresetAsset.hpp"

#include "car/SurfacePresetTable.hpp"
#include "scenes/AssetError.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace kerbside {
namespace {

using nlohmann::json;

// One surface with every field the game's asset uses.
json GoodPreset() {
    // This text must read without a fault as it stands: a table row changes one value and takes
    // the resulting message to be about that value alone. The size test also relies on it, reading
    // 64 copies of its surface.
    return json::parse(R"({"surfaceindex": 1, "addsurface": [{
        "SurfaceName": "Asphalt", "usewheelfrictincurve": true, "IsTerrain": false, "TagName": "Untagged",
        "EmitParticle": true, "TerrainTextureIndex": 0, "clip": "",
        "ParticleTemplate": {"name": "TyreSmoke", "color": [0.9, 0.9, 0.92, 0.3], "startSize": 0.3,
                             "endSize": 1.1, "lifetime": 0.8, "riseSpeed": 0.6, "poolSize": 48},
        "forwardslip": {"extremumslip": 0.4, "extremumvalue": 1, "asymptoteslip": 0.8, "asymptotevalue": 0.5,
                        "Stiffness": 1, "PhysicsWheelTagName": ""},
        "sideslip": {"extremumslip": 0.2, "extremumvalue": 1, "asymptoteslip": 0.5, "asymptotevalue": 0.75,
                     "Stiffness": 1}}]})");
}

// One row of the table. The new value may have another type than the old one, so a row can put a
// number where an object was, or null where a string was.
struct Fault {
    const char* pointer; // the value replaced, as a JSON pointer
    json value;
    const char* message; // after "preset.json: "
};

// Every count, size and slip has a range, and every value a type; a fault names the entry.
const Fault faults[] = {
    {"/addsurface/0/ParticleTemplate/poolSize", 2000000000,
     "addsurface[0].ParticleTemplate.poolSize: must be a whole number from 1 to 4096"},
    {"/addsurface/0/ParticleTemplate/poolSize", 0,
     "addsurface[0].ParticleTemplate.poolSize: must be a whole number from 1 to 4096"},
    {"/addsurface/0/ParticleTemplate/poolSize", 18446744073709551615ull,
     "addsurface[0].ParticleTemplate.poolSize: must be a whole number from 1 to 4096"},
    {"/addsurface/0/ParticleTemplate/poolSize", 4.5,
     "addsurface[0].ParticleTemplate.poolSize: must be a whole number from 1 to 4096"},
    {"/addsurface/0/ParticleTemplate/poolSize", "48",
     "addsurface[0].ParticleTemplate.poolSize: must be a whole number from 1 to 4096"},
    {"/addsurface/0/ParticleTemplate/lifetime", 0,
     "addsurface[0].ParticleTemplate.lifetime: must be from 0.01 to 60"},
    {"/addsurface/0/ParticleTemplate/endSize", 1e30,
     "addsurface[0].ParticleTemplate.endSize: must be from 0 to 100"},
    {"/addsurface/0/ParticleTemplate/color", json::array({2, 0, 0}),
     "addsurface[0].ParticleTemplate.color[0]: must be from 0 to 1"},
    {"/addsurface/0/ParticleTemplate/color", "red",
     "addsurface[0].ParticleTemplate.color: expected a colour [r, g, b] or [r, g, b, a]"},
    {"/addsurface/0/ParticleTemplate", 5, "addsurface[0].ParticleTemplate: expected an object"},
    {"/addsurface/0/sideslip/extremumslip", 1e30,
     "addsurface[0].sideslip.extremumslip: must be from 0 to 10"},
    {"/addsurface/0/forwardslip/Stiffness", -1, "addsurface[0].forwardslip.Stiffness: must be from 0 to 10"},
    {"/addsurface/0/forwardslip/asymptotevalue", "1",
     "addsurface[0].forwardslip.asymptotevalue: expected a number"},
    {"/addsurface/0/forwardslip/PhysicsWheelTagName", 3,
     "addsurface[0].forwardslip.PhysicsWheelTagName: expected a string"},
    {"/addsurface/0/TerrainTextureIndex", 99999,
     "addsurface[0].TerrainTextureIndex: must be a whole number from 0 to 255"},
    {"/addsurface/0/EmitParticle", "yes", "addsurface[0].EmitParticle: expected true or false"},
    {"/addsurface/0/TagName", nullptr, "addsurface[0].TagName: expected a string"},
    {"/addsurface/0", json::array(), "addsurface[0]: expected an object"},
    {"/addsurface", json::object(), "addsurface: expected a list"},
    {"/surfaceindex", -1, "surfaceindex: must be a whole number from 0 to 1000"},
};

// Hands one row to the test body and holds nothing else, so the rows do not affect one another.
class SurfacePresetFaults : public testing::TestWithParam<Fault> {};

TEST_P(SurfacePresetFaults, NameTheFileAndTheEntry) {
    json preset = GoodPreset();
    // The pointer should lead to an entry that GoodPreset has. For an object key that is missing,
    // the library adds a new entry instead of failing, and the row would then test something other
    // than the value it names.
    preset[json::json_pointer(GetParam().pointer)] = GetParam().value;
    // Going through text makes the values pass the real parser, including 18446744073709551615,
    // which fits an unsigned 64-bit number but no signed one.
    const std::string text = preset.dump();
    try {
        SurfacePresetAsset::Read(text, "preset.json");
        // Reached when Read does not throw. Without it, a fault that went unnoticed would skip the
        // catch block and pass.
        FAIL() << "read without complaint";
    } catch (const AssetError& error) {
        // The whole message is compared, so a changed range or wording in the reader needs the
        // same change in the table.
        EXPECT_EQ(std::string(error.what()), std::string("preset.json: ") + GetParam().message);
    }
    // Loaded during play, the same preset gives no surfaces rather than a half-read one.
    EXPECT_TRUE(SurfacePresetAsset::Parse(text, "preset.json")->addsurface.empty());
}

// Makes one test per row, numbered from 0 in table order, so a row put in the middle shifts the
// numbers of those after it.
INSTANTIATE_TEST_SUITE_P(EachValue, SurfacePresetFaults, testing::ValuesIn(faults));

TEST(SurfacePresetAsset, TextThatIsNotJsonOrTooBigForADoubleIsNamed) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The first number is beyond a double, which ends near 1.8e308, and fails in the parser. The
    // second text breaks off early, and its expected message stops at the bracket because the rest
    // is the parser's own wording. The third is valid JSON with a list where an object belongs.
    for (Case c : {Case{R"({"addsurface": [{"sideslip": {"Stiffness": 1e999}}]})",
                        "preset.json: not valid JSON (number overflow parsing '1e999')"},
                   Case{"{\"addsurface\": [ {", "preset.json: not valid JSON ("},
                   Case{"[]", "preset.json: expected an object"}}) {
        SCOPED_TRACE(c.text);
        try {
            SurfacePresetAsset::Read(c.text, "preset.json");
            FAIL() << "read without complaint";
        } catch (const AssetError& error) {
            // Searching backwards from position 0 can match nowhere but at the very start, so this
            // asks whether the message begins with the expected text.
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
    }
}

TEST(SurfacePresetAsset, MoreSurfacesThanAGameCouldUseAreRefused) {
    json preset = GoodPreset();
    // Adds 64 copies to the one already there, giving 65, which is refused. Taking one away leaves
    // 64, which is read, so the two checks pin the limit from both sides.
    for (int i = 0; i < 64; ++i)
        preset["addsurface"].push_back(preset["addsurface"][0]);
    EXPECT_THROW(SurfacePresetAsset::Read(preset.dump(), "preset.json"), AssetError);
    preset["addsurface"].erase(0);
    EXPECT_EQ(SurfacePresetAsset::Read(preset.dump(), "preset.json")->addsurface.size(), 64u);
}

TEST(SurfacePresetAsset, TheGamesPresetIsWithinEveryRange) {
    // ReadFile throws on a fault, so getting past this line is already the check on the ranges.
    // The lines below make sure that real content was read.
    auto preset = SurfacePresetAsset::ReadFile(SurfacePresetAsset::DefaultPath());
    // Ends the test if the list is too short, before its first entry is used.
    ASSERT_GE(preset->addsurface.size(), 3u);
    EXPECT_EQ(preset->addsurface[0].SurfaceName, "Asphalt");
    EXPECT_FLOAT_EQ(preset->addsurface[0].sideslip.asymptotevalue, 0.75f);
    // The foldout list runs parallel to the surfaces, one entry for each.
    EXPECT_EQ(preset->m_surafaceFoldout.size(), preset->addsurface.size());
}

TEST(SurfacePresetAsset, AFileThatCannotBeReadIsNamed) {
    try {
        // This device opens like a file but yields zero bytes without end, so a reader that went
        // on to the end of the input would never return. The expected message shows it is turned
        // down for its kind.
        SurfacePresetAsset::ReadFile("/dev/zero");
        FAIL() << "read without complaint";
    } catch (const AssetError& error) {
        EXPECT_EQ(std::string(error.what()), "/dev/zero: cannot be read (not a regular file)");
    }
}

} // namespace
} // namespace kerbside
