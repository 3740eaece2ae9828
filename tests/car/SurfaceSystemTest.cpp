/*
 * Drives a car over grounds with different tags and checks which friction curves its wheels end up
 * with, and what dust and sound a slide raises. SetUp adds the SurfaceSystem but runs no frame, so
 * each test can first choose its table, either directly with UseTable or through the registered
 * resource. The world then runs long enough for the wheels to find their ground, and the tests
 * compare the wheel curves with the surface's or with the defaults.
 */
#include "car/SurfaceSystem.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "car/PuffEmitter.hpp"
#include "car/SurfaceTable.hpp"
#include "car/VehicleWorld.hpp"
#include "core/AudioSource.hpp"
#include "core/Input.hpp"
#include "core/Resources.hpp"
#include "scenes/SurfacePresetAsset.hpp"

namespace kerbside {
namespace {

using test::VehicleTest;
using test::VehicleWorld;

// Both curves differ from a wheel's own, so a comparison can tell which of the two is in force.
const WheelFrictionCurve kSlippyForward{0.5f, 0.6f, 1.f, 0.4f, 1};
const WheelFrictionCurve kSlippySideways{0.3f, 0.55f, 0.7f, 0.4f, 1};

// Exact comparison is enough, because the curves are handed over and not calculated.
bool Same(const WheelFrictionCurve& a, const WheelFrictionCurve& b) {
    return a.extremumSlip == b.extremumSlip && a.extremumValue == b.extremumValue &&
           a.asymptoteSlip == b.asymptoteSlip && a.asymptoteValue == b.asymptoteValue &&
           a.stiffness == b.stiffness;
}

// With apply set to false the surface still carries its curves but asks for them not to be used.
GroundSurface Slippy(const std::string& tag, bool apply = true) {
    GroundSurface s;
    s.name = "Slippy " + tag;
    s.tagName = tag;
    s.applyFrictionCurves = apply;
    s.forwardFriction = kSlippyForward;
    s.sidewaysFriction = kSlippySideways;
    return s;
}

// Two grounds side by side: "Grass" for x < 0 and "Mud" (which no table here knows) for x > 0.
class SurfaceSystemTest : public VehicleTest {
  protected:
    void SetUp() override {
        VehicleTest::SetUp();
        // Each box is 400 wide and centred 200 from the origin, so they meet at x = 0. Their
        // centres lie at y = -0.5 with a height of 1, which puts the top at y = 0. The car at x =
        // -50 therefore starts on grass.
        world.AddGroundBox({-200, -0.5f, 0}, {400, 1, 400}, "Grass");
        world.AddGroundBox({200, -0.5f, 0}, {400, 1, 400}, "Mud");
        world.AddCar({-50, 0, 0});
        surfaces = &world.car.root->AddComponent<SurfaceSystem>();
    }
    WheelCollider& wheel(int i) { return *world.car.wheels[static_cast<size_t>(i)]; }
    // The half second gives the car time to settle and the wheels time to report the new ground.
    void MoveCarTo(Vector3 at) {
        world.car.root->transform().SetPosition(at);
        world.Run(0.5);
    }

    VehicleWorld world;
    SurfaceSystem* surfaces = nullptr;
    // Taken from a default collider, which the car's wheels match until a surface changes them.
    const WheelFrictionCurve ownForward = WheelCollider().forwardFriction;
    const WheelFrictionCurve ownSideways = WheelCollider().sidewaysFriction;
};

TEST_F(SurfaceSystemTest, WheelsTakeTheCurvesOfTheGroundTheyStandOnAndTheirOwnElsewhere) {
    surfaces->UseTable({Slippy("Grass")});
    world.Run(0.5);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(surfaces->SurfaceUnder(static_cast<size_t>(i)), nullptr);
        EXPECT_EQ(surfaces->SurfaceUnder(static_cast<size_t>(i))->name, "Slippy Grass");
        EXPECT_TRUE(Same(wheel(i).forwardFriction, kSlippyForward));
        EXPECT_TRUE(Same(wheel(i).sidewaysFriction, kSlippySideways));
    }
    // Crossing onto mud checks that the borrowed curves are given back, and not merely that they
    // were never applied.
    MoveCarTo({50, 0.3f, 0});
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(surfaces->SurfaceUnder(static_cast<size_t>(i)), nullptr);
        EXPECT_TRUE(Same(wheel(i).forwardFriction, ownForward));
        EXPECT_TRUE(Same(wheel(i).sidewaysFriction, ownSideways));
    }
}

TEST_F(SurfaceSystemTest, ASurfaceThatDoesNotUseItsCurvesLeavesTheWheelsTheirOwn) {
    surfaces->UseTable({Slippy("Grass", false)});
    world.Run(0.5);
    // The surface is still recognised under the wheel; only its curves are held back.
    ASSERT_NE(surfaces->SurfaceUnder(0), nullptr);
    EXPECT_TRUE(Same(wheel(0).sidewaysFriction, ownSideways));
}

TEST_F(SurfaceSystemTest, CurvesMeantForTaggedWheelsGoToThoseAlone) {
    GroundSurface grass = Slippy("Grass");
    // Limits the curves to wheels with this tag. All four wheels stand on the same grass, so any
    // difference between front and rear comes from the tag alone.
    grass.wheelTagName = "FrontWheel";
    wheel(PlayerCar::FrontLeft).gameObject().tag = "FrontWheel";
    wheel(PlayerCar::FrontRight).gameObject().tag = "FrontWheel";
    surfaces->UseTable({grass});
    world.Run(0.5);
    EXPECT_TRUE(Same(wheel(PlayerCar::FrontLeft).sidewaysFriction, kSlippySideways));
    EXPECT_TRUE(Same(wheel(PlayerCar::FrontRight).sidewaysFriction, kSlippySideways));
    EXPECT_TRUE(Same(wheel(PlayerCar::RearLeft).sidewaysFriction, ownSideways));
    EXPECT_TRUE(Same(wheel(PlayerCar::RearRight).sidewaysFriction, ownSideways));
}

TEST_F(SurfaceSystemTest, TheGamesTableComesFromTheSurfacePresetResource) {
    SurfacePresetAsset::Register();
    // No table is set by hand here. The resource must be registered before this first run for the
    // component to pick it up.
    world.Run(0.5);
    ASSERT_EQ(surfaces->surfaces().size(), 3u);
    ASSERT_NE(surfaces->SurfaceUnder(0), nullptr);
    EXPECT_EQ(surfaces->SurfaceUnder(0)->name, "Grass");
    // Entry 1 is the grass, following asphalt at 0.
    const GroundSurface& grass = surfaces->surfaces()[1];
    EXPECT_TRUE(Same(wheel(0).sidewaysFriction, grass.sidewaysFriction));
    EXPECT_LT(wheel(0).sidewaysFriction.extremumValue, ownSideways.extremumValue);
}

TEST_F(SurfaceSystemTest, WheelsSlidingOnTheSurfacePuffItsParticlesAndPlayItsSound) {
    GroundSurface grass = Slippy("Grass");
    grass.emitParticles = true;
    grass.particleTemplate = Template("Dust", [](SceneObject& root) { root.AddComponent<PuffEmitter>(); });
    grass.clip = "crash";
    auto& sound =
        world.engine.CreateObject("SurfaceSound", &world.car.root->transform()).AddComponent<AudioSource>();
    // The sound source and the template are both in place before the table is handed over and the
    // first frame runs.
    surfaces->surfaceSound = sound;
    surfaces->UseTable({grass});
    world.Run(0.5);
    std::vector<SceneObject*> systems = world.engine.FindObjectsWithTag("Particles");
    // One particle system serves the surface, although four wheels stand on it.
    ASSERT_EQ(systems.size(), 1u);
    PuffEmitter* dust = systems[0]->GetComponent<PuffEmitter>();
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->livePuffs(), 0) << "standing still raises no dust";
    EXPECT_FALSE(sound.isPlaying());

    Input::drive().SetPedal(1);
    // The car needs speed first, so that braking with the handbrake on and the wheels turned makes
    // it slide.
    world.Run(3);
    Input::drive().SetPedal(-1);
    Input::drive().handbrake = true;
    Input::drive().steer = 1;
    // Stops as soon as more than three puffs are alive, so the sound is checked while the slide is
    // still going on.
    bool puffed = world.RunUntil([&] { return dust->livePuffs() > 3; }, 2);
    EXPECT_TRUE(puffed);
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_EQ(sound.clip, "crash");

    // Letting go of the controls ends the slide, and the six seconds outlast the puffs already in
    // the air.
    Input::Reset();
    world.Run(6);
    EXPECT_EQ(dust->livePuffs(), 0) << "the puffs fade away";
    EXPECT_FALSE(sound.isPlaying());
}

TEST_F(SurfaceSystemTest, WithoutATableTheWheelsKeepTheirOwnGrip) {
    // Puts a loader that yields a null table in place of the registered one, so the component has
    // to cope with having no surfaces at all.
    Resources::Register<SurfaceTable>(SurfaceTable::kResourcePath,
                                      [] { return std::shared_ptr<SurfaceTable>(); });
    world.Run(0.5);
    EXPECT_TRUE(surfaces->surfaces().empty());
    EXPECT_EQ(surfaces->SurfaceUnder(0), nullptr);
    EXPECT_TRUE(Same(wheel(0).sidewaysFriction, ownSideways));
    EXPECT_TRUE(world.engine.FindObjectsWithTag("Particles").empty());
    SurfacePresetAsset::Register(); // the game's table again, for whoever comes next
}

} // namespace
} // namespace kerbside
