/*
 * Checks the equipment that VehicleSupport and the game scenes give to cars: sound, anti-roll
 * bars, flip removal, cameras, skid marks, tidiers and nitro cans. The traffic tests build a
 * minimal car in a bare world and drive it through its wheels or its body velocity. The scene
 * tests load real scenes by index into an engine of their own, run frames at 60 per second and
 * look up the results by name, tag or component. Both halves drive the simulation first and read
 * components afterwards, because much of the wiring is judged only after some frames have run.
 */
#include "scenes/VehicleSupport.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "car/AntiRollBar.hpp"
#include "car/CabinCamera.hpp"
#include "car/CameraSwitcher.hpp"
#include "car/ChaseCamera.hpp"
#include "car/EngineSound.hpp"
#include "car/FlipRemover.hpp"
#include "car/FrameTimeOverlay.hpp"
#include "car/NitroCan.hpp"
#include "car/OrbitChaseCamera.hpp"
#include "car/ParticleTidier.hpp"
#include "car/PlayerCar.hpp"
#include "car/SkidMarkTidier.hpp"
#include "car/SkidMarks.hpp"
#include "car/SurfaceSystem.hpp"
#include "car/VehicleDrivetrain.hpp"
#include "car/VehicleWorld.hpp"
#include "core/AudioSource.hpp"
#include "core/Button.hpp"
#include "core/Camera.hpp"
#include "core/GuiOverlay.hpp"
#include "core/Input.hpp"
#include "core/MemorySettingsStore.hpp"
#include "hub/Controller.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/WheelCollider.hpp"
#include "scenes/GameScenes.hpp"
#include "snake/SnakeRun.hpp"

namespace kerbside {
namespace {

using test::VehicleTest;
using test::VehicleWorld;

// ---------------------------------------------------------------- a traffic car

// The least of a traffic car: a body on four wheels, driven by setting the wheels' torques.
SceneObject& BuildTrafficCar(Engine& engine, Vector3 at) {
    SceneObject& root = engine.CreateObject("TrafficCar");
    root.transform().SetPosition(at);
    root.AddComponent<Rigidbody>().mass = 1100;
    // The collider sits on a child object, so the body gets its shape from below the root.
    SceneObject& shell = engine.CreateObject("Body", &root.transform());
    auto& box = shell.AddComponent<BoxCollider>();
    box.size = {1.7f, 0.8f, 4};
    // Centre height 0.75 less half of 0.8 puts the underside at 0.35, clear of the ground the
    // wheels stand on.
    box.center = {0, 0.75f, 0};
    // Left and right alternate, front axle first. Left is negative x, and the wheels of an axle
    // share the same z; the anti-roll bar checks rely on both.
    const Vector3 mounts[4] = {
        {-0.8f, 0.4f, 1.3f}, {0.8f, 0.4f, 1.3f}, {-0.8f, 0.4f, -1.2f}, {0.8f, 0.4f, -1.2f}};
    for (Vector3 mount : mounts) {
        SceneObject& w = engine.CreateObject("Wheel", &root.transform());
        w.transform().SetLocalPosition(mount);
        w.AddComponent<WheelCollider>().radius = 0.34f;
    }
    return root;
}

class TrafficSupportTest : public VehicleTest {
  protected:
    VehicleWorld world;
};

TEST_F(TrafficSupportTest, ATrafficCarGetsEngineSoundAntiRollBarsAndFlipRemoval) {
    world.AddGround();
    SceneObject& car = BuildTrafficCar(world.engine, {0, 0.2f, 0});
    VehicleSupport::AttachToTrafficVehicle(car);
    ASSERT_NE(car.GetComponent<VehicleDrivetrain>(), nullptr);
    ASSERT_NE(car.GetComponent<EngineSound>(), nullptr);
    ASSERT_NE(car.GetComponent<FlipRemover>(), nullptr);
    auto bars = car.GetComponents<AntiRollBar>();
    ASSERT_EQ(bars.size(), 2u) << "one bar per axle";
    for (AntiRollBar* bar : bars) {
        // Checked before the wheels are read below, since an unset side could not be followed.
        ASSERT_TRUE(bar->m_mywheelleft && bar->m_mywheelright);
        EXPECT_LT(bar->m_mywheelleft->transform().localPosition().x, 0);
        EXPECT_GT(bar->m_mywheelright->transform().localPosition().x, 0);
        // Equal z means that the bar joins two wheels of one axle and not a front wheel with a
        // rear one.
        EXPECT_FLOAT_EQ(bar->m_mywheelleft->transform().localPosition().z,
                        bar->m_mywheelright->transform().localPosition().z);
        EXPECT_EQ(bar->AntiRollFactor, VehicleSupport::kAntiRollFactor);
    }
    world.Run(1);
    auto* audio = car.GetComponent<EngineSound>();
    // The sound must have found the drivetrain on the same car, as that is where its revs come
    // from.
    EXPECT_EQ(audio->vehiclecontroller.get(), car.GetComponent<VehicleDrivetrain>());
    auto* source = car.GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip, "engine");
    EXPECT_FLOAT_EQ(source->spatialBlend, 1) << "heard where it is";
    // Taken while the car stands, as the value that the pitch must exceed under way.
    float idlePitch = source->pitch;

    // The torque is set once and stays in force for the three seconds that follow.
    for (WheelCollider* wheel : car.GetComponentsInChildren<WheelCollider>())
        wheel->motorTorque = 150;
    world.Run(3);
    EXPECT_GT(car.GetComponent<VehicleDrivetrain>()->speed(), 10);
    EXPECT_GT(source->pitch, idlePitch);
}

struct GearCase {
    float kmh;
    int gear;
};

TEST_F(TrafficSupportTest, TheDrivetrainRevsThroughItsGearsBySpeed) {
    world.AddGround();
    SceneObject& car = BuildTrafficCar(world.engine, {0, 0.2f, 0});
    auto& drivetrain = car.AddComponent<VehicleDrivetrain>();
    auto* body = car.GetComponent<Rigidbody>();
    world.Run(1);
    // At a standstill the drivetrain reports neutral and idles at exactly its lowest revs.
    EXPECT_TRUE(drivetrain.isNeutral());
    EXPECT_FLOAT_EQ(drivetrain.engineRpm(), drivetrain.minRPM);
    EXPECT_FALSE(drivetrain.usesFuel());

    // One speed from within each gear's range, rising so that the gears are passed in order.
    const GearCase cases[] = {{10, 1}, {30, 2}, {60, 3}, {90, 4}, {130, 5}};
    for (const GearCase& c : cases) {
        SCOPED_TRACE(c.kmh);
        // Without gravity, falling cannot add to the speed that is set by hand.
        body->useGravity = false;
        // The cases are in km/h and the body takes metres per second: 90 / 3.6 = 25. The velocity
        // is set afresh for each case, so nothing depends on how the car would accelerate.
        body->SetVelocity({0, 0, c.kmh / 3.6f});
        // A single step lets the drivetrain read the new speed before the car can lose much of it.
        world.Steps(1);
        EXPECT_EQ(drivetrain.gear(), c.gear);
        EXPECT_GE(drivetrain.engineRpm(), drivetrain.minRPM);
        EXPECT_LE(drivetrain.engineRpm(), drivetrain.maxRPM);
    }
}

// ---------------------------------------------------------------- the playing scenes

class SceneSupportTest : public VehicleTest {
  protected:
    void SetUp() override {
        VehicleTest::SetUp();
        // The store goes in before the engine exists, so everything a scene creates already finds
        // these settings.
        SettingsStore::Install(&store);
        GameScenes::RegisterAll();
        engine = std::make_unique<Engine>();
        Physics::Install(*engine);
    }
    void TearDown() override {
        // The engine goes first, while the store is still installed for whatever its objects do as
        // they are destroyed. Only then is the store withdrawn, before the member itself dies.
        engine.reset();
        SettingsStore::Install(nullptr);
        VehicleTest::TearDown();
    }
    void Run(double seconds) {
        // Rounded to whole frames: 0.05 seconds is 3 frames and 0.5 seconds is 30. Cutting off
        // instead could lose a frame when the product falls just short of a whole number.
        for (long i = 0; i < std::lround(seconds * 60); ++i)
            engine->Frame(1.0 / 60);
    }
    SceneObject& Object(const std::string& name) {
        SceneObject* o = engine->Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    SceneObject& PlayerCarRoot() { return *engine->FindWithTag("Player"); }
    // Holds the button for three frames and releases it for three, so that a second call counts as
    // a new press and not as one long hold.
    void PressNextCamera() {
        Input::SetButton(CameraSwitcher::kNextCameraButton, true);
        Run(0.05);
        Input::SetButton(CameraSwitcher::kNextCameraButton, false);
        Run(0.05);
    }

    MemorySettingsStore store;
    std::unique_ptr<Engine> engine;
};

TEST_F(SceneSupportTest, TheCityHasTheThreeViewsOfTheTaxiAndTheSwitchBetweenThem) {
    engine->LoadSceneNow(1);
    Run(0.5);
    SceneObject& chase = Object("ChaseCamera");
    SceneObject& orbit = Object("OrbitCamera");
    SceneObject& inside = Object("InsideCamera");
    EXPECT_NE(chase.GetComponent<ChaseCamera>(), nullptr);
    EXPECT_NE(orbit.GetComponent<OrbitChaseCamera>(), nullptr);
    EXPECT_NE(inside.GetComponent<CabinCamera>(), nullptr);
    EXPECT_EQ(inside.transform().parent(), &PlayerCarRoot().transform())
        << "the inside view rides in the car";
    EXPECT_EQ(Camera::Active(), chase.GetComponent<Camera>());
    // The chase view stands behind the taxi, above it, looking at it.
    Transform& car = PlayerCarRoot().transform();
    // Points from the car to the camera. A dot product with the car's forward direction below -5
    // therefore places the camera more than 5 units behind it.
    Vector3 toCamera = chase.transform().position() - car.position();
    EXPECT_LT(Vector3::Dot(toCamera, car.forward()), -5);
    EXPECT_GT(toCamera.y, 1.5f);

    PressNextCamera();
    EXPECT_EQ(Camera::Active(), orbit.GetComponent<Camera>());
    // The view that was left stops following as well; switching does more than change the active
    // camera.
    EXPECT_FALSE(chase.GetComponent<ChaseCamera>()->enabled);
    PressNextCamera();
    EXPECT_EQ(Camera::Active(), inside.GetComponent<Camera>());
    Button* button = Object("CameraButton").GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->label, "Камера");
    // The on-screen button takes the third step, which closes the circle from the inside view back
    // to the chase view. The change shows at once, without another frame.
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(Camera::Active(), chase.GetComponent<Camera>());
}

TEST_F(SceneSupportTest, TheTaxisEngineSoundFollowsItsRevs) {
    engine->LoadSceneNow(1);
    Run(1);
    SceneObject& root = PlayerCarRoot();
    auto* car = root.GetComponent<PlayerCar>();
    auto* source = root.GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip, "engine");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop);
    auto* audio = root.GetComponent<EngineSound>();
    ASSERT_NE(audio, nullptr);
    // The taxi feeds its sound from PlayerCar through this field, whereas a traffic car uses its
    // drivetrain.
    EXPECT_EQ(audio->gearshift.get(), car);
    EXPECT_EQ(audio->PitchMultiplier, car->maxRPM);
    // Pitch is the share of the highest revs plus 0.5, so a quarter of the maximum gives 0.75 and
    // full revs give 1.5.
    EXPECT_NEAR(source->pitch, car->engineRpm() / car->maxRPM + 0.5f, 0.02f);
    float idle = source->pitch;
    Input::drive().SetPedal(1);
    Run(2);
    // Makes sure that the revs really rose, so the formula is tested at a second point well away
    // from idle.
    EXPECT_GT(car->engineRpm(), car->minRPM + 1000);
    EXPECT_NEAR(source->pitch, car->engineRpm() / car->maxRPM + 0.5f, 0.05f);
    EXPECT_GT(source->pitch, idle + 0.1f);
}

TEST_F(SceneSupportTest, TheCityHasTidiersTheOverlayNitroCansAndTheTaxisSupport) {
    engine->LoadSceneNow(1);
    Run(1);
    SceneObject& root = PlayerCarRoot();
    EXPECT_EQ(root.GetComponents<AntiRollBar>().size(), 2u);
    EXPECT_NE(root.GetComponent<SurfaceSystem>(), nullptr);
    auto* skids = root.GetComponent<SkidMarks>();
    ASSERT_NE(skids, nullptr);
    // The holder has been moved under the scene's SkidManager, which shows the tidier at work on
    // the taxi's own marks.
    EXPECT_EQ(skids->holder()->transform().parent(), &Object("SkidManager").transform());
    EXPECT_NE(engine->FindComponent<ParticleTidier>(), nullptr);
    for (SceneObject* particles : engine->FindObjectsWithTag("Particles"))
        EXPECT_EQ(particles->transform().parent(), &Object("ParticleManager").transform());
    EXPECT_NE(engine->FindComponent<FrameTimeOverlay>(), nullptr);
    bool overlay = false;
    // The overlay is known by its place in the top left corner and by the " ms (" in its text, as
    // the numbers around that change from frame to frame.
    for (const auto& box : GuiOverlay::boxes())
        overlay = overlay || (box.x == 0 && box.y == 0 && box.text.find(" ms (") != std::string::npos);
    EXPECT_TRUE(overlay);
    EXPECT_GT(engine->FindComponents<NitroCan>().size(), 10u);
    auto* surfaces = root.GetComponent<SurfaceSystem>();
    ASSERT_FALSE(surfaces->surfaces().empty());
    ASSERT_NE(surfaces->SurfaceUnder(0), nullptr);
    // The taxi starts on the road, so its first wheel must match the asphalt entry of the table.
    EXPECT_EQ(surfaces->SurfaceUnder(0)->name, "Asphalt");
}

TEST_F(SceneSupportTest, TheSnakeTrackCarriesNitroCansAndTheSameViews) {
    engine->LoadSceneNow(3);
    Run(0.2);
    ASSERT_TRUE(SnakeRun::I);
    int pieces = 0;
    for (const Ref<SceneObject>& piece : SnakeRun::I->trackPieces) {
        // The list may hold references to pieces that are gone; these are passed over and not
        // counted.
        if (!piece)
            continue;
        ++pieces;
        // Counted anew for each piece, so a piece with too many cans cannot make up for one with
        // too few.
        int cans = 0;
        for (Transform* child : piece->transform().children())
            cans += child->gameObject().GetComponent<NitroCan>() != nullptr;
        EXPECT_EQ(cans, 2);
    }
    // Without this, a track with no live pieces would pass the loop above unchecked.
    EXPECT_GE(pieces, 3);
    EXPECT_NE(engine->FindComponent<CameraSwitcher>(), nullptr);
    EXPECT_NE(engine->FindComponent<SkidMarkTidier>(), nullptr);
    EXPECT_NE(PlayerCarRoot().GetComponent<EngineSound>(), nullptr);
    EXPECT_NE(Camera::Active(), nullptr);
}

} // namespace
} // namespace kerbside
