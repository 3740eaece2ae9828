/*
 * Checks the table of ground surfaces at three levels: editing it in memory, reading it from JSON
 * text or the registered resource, and converting it with GroundSurfaces into the form that the
 * wheels use. Small tables are built by WithSurfaces and compared through Names, so one comparison
 * covers the number, order and names of the entries. The bad-input tests expect a table that can
 * still be used, with a log line where the fault is reported.
 */
#include "car/SurfacePresetTable.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "car/VehicleWorld.hpp"
#include "core/Resources.hpp"
#include "scenes/SurfacePresetAsset.hpp"

namespace kerbside {
namespace {

using test::VehicleTest;

class SurfacePresetTableTest : public VehicleTest {
  protected:
    // Names run from Surface0 upwards, so a changed, moved or missing entry shows up in the list
    // that Names returns.
    static SurfacePresetTable WithSurfaces(int count) {
        SurfacePresetTable preset;
        preset.addsurface.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            preset.addsurface[static_cast<size_t>(i)].SurfaceName = "Surface" + std::to_string(i);
        return preset;
    }
    static std::vector<std::string> Names(const SurfacePresetTable& preset) {
        std::vector<std::string> names;
        for (const auto& s : preset.addsurface)
            names.push_back(s.SurfaceName);
        return names;
    }
};

TEST_F(SurfacePresetTableTest, SetDefualtsNamesTheSurfaceAfterItsIndex) {
    SurfacePresetTable preset = WithSurfaces(4);
    preset.SetDefualts(2);
    // The whole list is compared to prove that the neighbours of index 2 kept their names.
    EXPECT_EQ(Names(preset),
              (std::vector<std::string>{"Surface0", "Surface1", "NewSurfacePreset2", "Surface3"}));
    preset.SetDefualts(0);
    EXPECT_EQ(preset.addsurface[0].SurfaceName, "NewSurfacePreset0");
}

TEST_F(SurfacePresetTableTest, SetDefualtsOutsideTheListReportsItAndChangesNothing) {
    // One index below the list, one just past the end of three entries, and one far beyond it.
    for (int bad : {-1, 3, 100}) {
        SCOPED_TRACE(bad);
        // Otherwise the message from the previous index would satisfy the check for this one.
        logLines.clear();
        SurfacePresetTable preset = WithSurfaces(3);
        preset.SetDefualts(bad);
        EXPECT_EQ(Names(preset), (std::vector<std::string>{"Surface0", "Surface1", "Surface2"}));
        EXPECT_TRUE(Logged("out of range")) << "the fault is reported";
    }
}

TEST_F(SurfacePresetTableTest, FieldsStartAtTheirDefaults) {
    SurfacePresetTable preset;
    EXPECT_EQ(preset.surfaceindex, 1);
    EXPECT_TRUE(preset.addsurface.empty());
    SurfacePresetTable::AddSurface surface;
    EXPECT_EQ(surface.SurfaceName, "NewSurfacePreset");
    EXPECT_TRUE(surface.IsTerrain);
    EXPECT_FALSE(surface.usewheelfrictincurve);
    EXPECT_FALSE(surface.EmitParticle);
    SurfacePresetTable::GrougSurfaces group;
    EXPECT_EQ(group.currentsurface, 0);
}

TEST_F(SurfacePresetTableTest, TheResourceHoldsTheGamesSurfacesFromTheAsset) {
    // Registration has to come before the load, which looks the table up by its path.
    SurfacePresetAsset::Register();
    auto table = Resources::Load<SurfaceTable>("Surfaces/SurfacePreset");
    // The resource is handed out by its base type. The cast gives null if it holds another kind of
    // table, and the assertion after it stops the test before anything is read through it.
    auto preset = std::dynamic_pointer_cast<SurfacePresetTable>(table);
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(Names(*preset), (std::vector<std::string>{"Asphalt", "Grass", "Sand"}));
    // These two lists run alongside the surfaces and need one entry for each of the three.
    EXPECT_EQ(preset->m_surafaceFoldout.size(), 3u);
    EXPECT_EQ(preset->physicswheelpreset.size(), 3u);
    EXPECT_EQ(Resources::Load<SurfaceTable>("Surfaces/SurfacePreset"), table) << "loaded once and shared";

    std::vector<GroundSurface> surfaces = preset->GroundSurfaces();
    ASSERT_EQ(surfaces.size(), 3u);
    // Asphalt goes by the tag "Untagged" rather than its own name, while grass and sand use
    // theirs.
    EXPECT_EQ(surfaces[0].tagName, "Untagged");
    EXPECT_EQ(surfaces[1].tagName, "Grass");
    EXPECT_EQ(surfaces[2].tagName, "Sand");
    for (const GroundSurface& s : surfaces) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(s.applyFrictionCurves);
        EXPECT_TRUE(s.emitParticles);
        EXPECT_TRUE(static_cast<bool>(s.particleTemplate));
    }
    // The road keeps the grip the cars are tuned on; grass and sand hold less.
    WheelCollider wheel;
    EXPECT_EQ(surfaces[0].sidewaysFriction.extremumValue, wheel.sidewaysFriction.extremumValue);
    EXPECT_EQ(surfaces[0].forwardFriction.extremumValue, wheel.forwardFriction.extremumValue);
    EXPECT_LT(surfaces[1].sidewaysFriction.extremumValue, surfaces[0].sidewaysFriction.extremumValue);
    // Together with the line above, this fixes the order of sideways grip: sand below grass, grass
    // below asphalt.
    EXPECT_LT(surfaces[2].sidewaysFriction.extremumValue, surfaces[1].sidewaysFriction.extremumValue);
}

TEST_F(SurfacePresetTableTest, GroundSurfacesCarryEachSurfacesSettings) {
    SurfacePresetTable preset;
    SurfacePresetTable::AddSurface ice;
    ice.SurfaceName = "Ice";
    ice.TagName = "Ice";
    ice.usewheelfrictincurve = true;
    // The values go in by position: asymptote slip and value, extremum slip and value, then
    // stiffness. Each number differs from the others, so two swapped fields in the conversion
    // would be caught.
    ice.forwardslip = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, {}, {}, "FrontWheel"};
    ice.sideslip = {0.6f, 0.7f, 0.8f, 0.9f, 1.1f};
    ice.clip = "hiss";
    preset.addsurface.push_back(ice);
    GroundSurface g = preset.GroundSurfaces().at(0);
    EXPECT_EQ(g.name, "Ice");
    // The wheel tag is taken from the forward slip entry, since the sideways one leaves it unset
    // here.
    EXPECT_EQ(g.wheelTagName, "FrontWheel");
    EXPECT_EQ(g.clip, "hiss");
    EXPECT_EQ(g.forwardFriction.asymptoteSlip, 0.1f);
    EXPECT_EQ(g.forwardFriction.asymptoteValue, 0.2f);
    EXPECT_EQ(g.forwardFriction.extremumSlip, 0.3f);
    EXPECT_EQ(g.forwardFriction.extremumValue, 0.4f);
    EXPECT_EQ(g.forwardFriction.stiffness, 0.5f);
    EXPECT_EQ(g.sidewaysFriction.extremumValue, 0.9f);
    EXPECT_EQ(g.sidewaysFriction.stiffness, 1.1f);
}

TEST_F(SurfacePresetTableTest, AnUnreadableAssetGivesNoSurfaces) {
    // The text breaks off inside the first surface. The parser still returns a table, without the
    // half-read entry, and logs the name passed as its second argument.
    auto preset = SurfacePresetAsset::Parse("{ \"addsurface\": [ {", "broken.json");
    EXPECT_TRUE(preset->addsurface.empty());
    EXPECT_TRUE(Logged("broken.json"));
    auto missing = SurfacePresetAsset::Load("/nonexistent/SurfacePreset.json");
    EXPECT_TRUE(missing->addsurface.empty());
}

TEST_F(SurfacePresetTableTest, AFieldLeftOutKeepsItsDefault) {
    // Only the tag is given, so the name, the terrain flag and the table's own index must come
    // from the defaults.
    auto preset = SurfacePresetAsset::Parse(R"({"addsurface": [{"TagName": "Gravel"}]})", "short.json");
    ASSERT_EQ(preset->addsurface.size(), 1u);
    EXPECT_EQ(preset->addsurface[0].SurfaceName, "NewSurfacePreset");
    EXPECT_EQ(preset->addsurface[0].TagName, "Gravel");
    EXPECT_TRUE(preset->addsurface[0].IsTerrain);
    EXPECT_EQ(preset->surfaceindex, 1);
}

} // namespace
} // namespace kerbside
