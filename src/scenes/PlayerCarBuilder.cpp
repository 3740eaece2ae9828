/*
 * Assembles the player's taxi as a root object that carries the rigidbody, the car logic and the
 * lamp control, with the body, wheels, lamps, pickup sound and roof parts as its children. Small
 * helpers make one mesh or one child each; Build calls them in order and hands the results both to
 * the components that drive them and to the PlayerCarParts it returns. A component must exist
 * before another can refer to it, so the car is added ahead of its wheels and lamps. Child
 * positions are local to the root, so placing and turning the root places the whole car.
 */
#include "scenes/PlayerCarBuilder.hpp"

#include <memory>

#include "car/PlayerCar.hpp"
#include "core/AudioSource.hpp"
#include "core/Engine.hpp"
#include "core/MeshFactory.hpp"
#include "core/MeshRenderer.hpp"
#include "core/Quaternion.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/WheelCollider.hpp"
#include "scenes/CarBodyMeshes.hpp"
#include "scenes/CarLamps.hpp"
#include "scenes/SceneObjectNames.hpp"

namespace kerbside {
namespace {

constexpr Color kTaxiYellow = {0.98f, 0.78f, 0.08f, 1};
constexpr Color kTrim = {0.12f, 0.12f, 0.13f, 1};
constexpr Color kTyre = {0.08f, 0.08f, 0.09f, 1};
constexpr Color kRim = {0.7f, 0.7f, 0.72f, 1};
constexpr Color kCheckerDark = {0.05f, 0.05f, 0.05f, 1};
constexpr Color kCheckerLight = {0.95f, 0.95f, 0.92f, 1};

// Body measures, metres; the root stands on the ground between the axles.
constexpr float kWheelRadius = 0.34f;
constexpr float kHalfTrack = 0.78f;
constexpr float kFrontAxleZ = 1.3f;
constexpr float kRearAxleZ = -1.25f;
// The wheels' suspension mounts: with the car's weight on the springs the wheels' centres sit
// at their radius above the ground and the root on the ground.
constexpr float kMountHeight = 0.41f;
constexpr float kSuspensionDistance = 0.3f;
// The box reaches from 0.73 - 0.39 = 0.34 m to 0.73 + 0.39 = 1.12 m above the ground, and 2.1 m
// ahead of and behind the root. The roof parts at kRoofTop sit above it and have no collider.
constexpr Vector3 kBodySize = {1.76f, 0.78f, 4.2f};
constexpr Vector3 kBodyCentre = {0, 0.73f, 0};
constexpr float kRoofTop = 1.36f;

void AddRenderer(SceneObject& object, Mesh mesh) {
    object.AddComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)));
}

// A pair of lamps, one each side, on the front (+1) or the back (-1) of the body.
Mesh LampPair(float end, float width, float x, Color color) {
    Mesh mesh;
    // Mirrored about x = 0. At 2.125 m out, a lamp 0.05 m deep spans 2.1 to 2.15 m, so its back
    // meets the end of the 4.2 m body box and its face stands proud of it.
    for (float side : {-x, x})
        mesh.Append(MeshFactory::Box({width, 0.12f, 0.05f}, color),
                    {side, end > 0 ? 0.6f : 0.66f, end * 2.125f});
    return mesh;
}

// The object returned always carries a MeshRenderer; Build relies on that when it dereferences
// GetComponent without a check.
SceneObject& AddLamps(Engine& engine, SceneObject& root, const char* name, Mesh mesh, bool glowing) {
    SceneObject& lamps = engine.CreateObject(name, &root.transform());
    lamps.AddComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh))).unlit = glowing;
    return lamps;
}

// Built upwards from y = 0, so the sign can be placed at the roof's height as it is.
Mesh RoofSignMesh() {
    Mesh mesh;
    mesh.Append(MeshFactory::Box({0.8f, 0.04f, 0.36f}, kTrim), {0, 0.02f, 0});
    mesh.Append(MeshFactory::Box({0.7f, 0.2f, 0.28f}, kTaxiYellow), {0, 0.12f, 0});
    // Six squares 0.1 m wide fill x from -0.3 to 0.3, light first. They are 0.29 m deep against
    // the panel's 0.28, so they show 5 mm in front and behind instead of lying in the same plane
    // as the yellow.
    for (int i = 0; i < 6; ++i)
        mesh.Append(MeshFactory::Box({0.1f, 0.07f, 0.29f}, i % 2 ? kCheckerDark : kCheckerLight),
                    {-0.25f + i * 0.1f, 0.12f, 0});
    return mesh;
}

Mesh RoofBoxMesh() {
    return MeshFactory::Box({0.75f, 0.3f, 0.55f}, {0.62f, 0.44f, 0.26f, 1});
}

// The legs stand on y = 0 and end at 0.22 m, just inside the wing, whose underside is at 0.215 m,
// so no gap shows.
Mesh SpoilerMesh() {
    Mesh mesh;
    mesh.Append(MeshFactory::Box({1.6f, 0.05f, 0.32f}, kTrim), {0, 0.24f, 0});
    for (float x : {-0.6f, 0.6f})
        mesh.Append(MeshFactory::Box({0.06f, 0.22f, 0.1f}, kTrim), {x, 0.11f, 0});
    return mesh;
}

SceneObject& AddHiddenPart(Engine& engine, SceneObject& root, const char* name, Vector3 at, Mesh mesh) {
    SceneObject& part = engine.CreateObject(name, &root.transform());
    part.transform().SetLocalPosition(at);
    AddRenderer(part, std::move(mesh));
    part.SetActive(false);
    return part;
}

WheelCollider& AddWheel(Engine& engine, SceneObject& root, const char* name, Vector3 mount) {
    SceneObject& object = engine.CreateObject(name, &root.transform());
    object.transform().SetLocalPosition(mount);
    auto& wheel = object.AddComponent<WheelCollider>();
    wheel.radius = kWheelRadius;
    wheel.suspensionDistance = kSuspensionDistance;
    wheel.mass = 20;
    wheel.suspensionSpring = {35000, 4500, 0.5f};
    return wheel;
}

} // namespace

PlayerCarParts PlayerCarBuilder::Build(Engine& engine, Vector3 position, float headingDegrees,
                                       bool withOnScreenControls) {
    // Paired with EndBuild at the bottom; a return added in between would leave the build open.
    engine.BeginBuild();
    PlayerCarParts parts;

    SceneObject& root = engine.CreateObject("PlayerCar");
    root.tag = "Player";
    root.transform().SetPosition(position);
    root.transform().SetRotation(Quaternion::Euler(0, headingDegrees, 0));
    auto& body = root.AddComponent<Rigidbody>();
    body.mass = kMass;
    body.drag = 0.02f;
    body.angularDrag = 0.3f;
    body.neverSleep = true;
    parts.root = root;
    parts.rigidbody = body;

    SceneObject& shell = engine.CreateObject("CarBody", &root.transform());
    shell.tag = "P";
    auto& collider = shell.AddComponent<BoxCollider>();
    collider.size = kBodySize;
    collider.center = kBodyCentre;
    // Scraping a wall should slide the car along it, not stick it there.
    collider.friction = 0.3f;
    AddRenderer(shell, CarBodyMeshes::Taxi(kTaxiYellow));
    parts.bodyCollider = shell;

    auto& car = root.AddComponent<PlayerCar>();
    parts.car = car;
    // Front left, front right, rear left, rear right. The names, car.wheels, car.wheelMeshes and
    // parts.wheels share this index, so the order must change in all of them together.
    const Vector3 mounts[4] = {{-kHalfTrack, kMountHeight, kFrontAxleZ},
                               {kHalfTrack, kMountHeight, kFrontAxleZ},
                               {-kHalfTrack, kMountHeight, kRearAxleZ},
                               {kHalfTrack, kMountHeight, kRearAxleZ}};
    const char* wheelNames[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const char* meshNames[4] = {"WheelFLMesh", "WheelFRMesh", "WheelRLMesh", "WheelRRMesh"};
    // One mesh shared by the four renderers; changing it later would change every wheel.
    auto wheelMesh = std::make_shared<Mesh>(CarBodyMeshes::SpokedWheel(kWheelRadius, 0.24f, kTyre, kRim));
    for (int i = 0; i < 4; ++i) {
        WheelCollider& wheel = AddWheel(engine, root, wheelNames[i], mounts[i]);
        car.wheels[i] = wheel;
        parts.wheels[i] = wheel;
        SceneObject& meshObject = engine.CreateObject(meshNames[i], &root.transform());
        // Starts at the middle of the suspension's travel, 0.41 - 0.15 = 0.26 m up. The mesh is a
        // child of the root, not of the collider's object.
        meshObject.transform().SetLocalPosition(mounts[i] - Vector3{0, kSuspensionDistance / 2, 0});
        meshObject.AddComponent<MeshRenderer>(wheelMesh);
        car.wheelMeshes[i] = meshObject;
    }

    AddLamps(engine, root, "Headlights", LampPair(1, 0.34f, 0.6f, {1, 0.98f, 0.86f, 1}), true);
    auto& lamps = root.AddComponent<CarLamps>();
    lamps.car = car;
    lamps.brakeLights =
        *AddLamps(engine, root, "BrakeLights", LampPair(-1, 0.3f, 0.6f, {1, 0.08f, 0.06f, 1}), true)
             .GetComponent<MeshRenderer>();
    lamps.reverseLights =
        *AddLamps(engine, root, "ReverseLights", LampPair(-1, 0.12f, 0.32f, {1, 1, 1, 1}), false)
             .GetComponent<MeshRenderer>();
    // Run once by hand, and only now that the car and both lamp renderers are set.
    lamps.LateUpdate();

    // Its own source, so that the engine sound on the root keeps playing over a pickup.
    SceneObject& pickupSound = engine.CreateObject("NitroPickupSound", &root.transform());
    car.nitroPickupSound = pickupSound.AddComponent<AudioSource>();

    parts.roofSign =
        AddHiddenPart(engine, root, SceneObjectNames::kRoofSign, {0, kRoofTop, 0.25f}, RoofSignMesh());
    // This mesh is centred on its origin, so it is lifted by half its 0.3 m height to rest on the
    // roof.
    parts.roofBox =
        AddHiddenPart(engine, root, SceneObjectNames::kRoofBox, {0, kRoofTop + 0.15f, -0.75f}, RoofBoxMesh());
    parts.spoiler = AddHiddenPart(engine, root, "spoiler", {0, 0.85f, -1.95f}, SpoilerMesh());

    // widgetRoot is read only after the controls are built; otherwise parts.controls stays empty.
    if (withOnScreenControls) {
        car.BuildOnScreenControls(engine);
        parts.controls = car.controls.widgetRoot;
    }
    engine.EndBuild();
    return parts;
}

} // namespace kerbside
