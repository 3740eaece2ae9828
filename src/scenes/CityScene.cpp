/*
 * Builds the playable city from one shared layout: first what is seen, then the solids, the
 * player's car, the camera, the hub and the districts, and last the optional traffic. The meshes
 * and the colliders are made separately from the same layout entries, so a size changed in one has
 * to be changed in the other. The order in Build matters, because later steps take the car's
 * parts, the hub or objects found in the engine.
 */
#include "scenes/CityScene.hpp"

#include <memory>

#include "core/Button.hpp"
#include "core/Engine.hpp"
#include "core/Image.hpp"
#include "core/MeshRenderer.hpp"
#include "core/Text.hpp"
#include "core/lang/Texts.hpp"
#include "hub/Controller.hpp"
#include "physics/BoxCollider.hpp"
#include "scenes/BackOnTheRoad.hpp"
#include "scenes/CameraRigBuilder.hpp"
#include "scenes/CityGround.hpp"
#include "scenes/CityLayout.hpp"
#include "scenes/CityMeshes.hpp"
#include "scenes/DistrictBuilder.hpp"
#include "scenes/HubBuilder.hpp"
#include "scenes/NitroPickupBuilder.hpp"
#include "scenes/PedestrianCrowd.hpp"
#include "scenes/PlayerCarBuilder.hpp"
#include "scenes/StreetGraph.hpp"
#include "scenes/StreetPropBuilder.hpp"
#include "scenes/TrafficBuilder.hpp"
#include "scenes/VehicleSupport.hpp"

namespace kerbside {
namespace {

// The taxi starts in the centre, in the kerb lane of the street nearest this spot, heading north.
constexpr Vector3 kCarStartNear{489.f, 0, 70.f};

// Facades are smooth: a car that scrapes one slides along it and steers away, rather than
// sticking where its corner touched.
constexpr float kFacadeFriction = 0.05f;

// An empty mesh creates no object, so a layout without water, for example, simply has no Water
// object. The mesh is moved into shared ownership rather than copied.
void AddStaticMesh(Engine& engine, const char* name, Mesh mesh) {
    if (mesh.empty())
        return;
    SceneObject& object = engine.CreateObject(name);
    object.isStatic = true;
    object.AddComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)));
}

// Returns the collider so that the caller can adjust it further, as the buildings do with their
// friction.
BoxCollider& AddBox(Engine& engine, SceneObject& parent, Vector3 centre, Vector3 size, float yaw) {
    SceneObject& box = engine.CreateObject("Solid", &parent.transform());
    box.isStatic = true;
    box.transform().SetPosition(centre);
    box.transform().SetRotation(Quaternion::Euler(0, yaw, 0));
    auto& collider = box.AddComponent<BoxCollider>();
    collider.size = size;
    return collider;
}

// The box is long in z and then turned to the wall's heading. From (0, 0, 0) to (10, 0, 0) the
// heading is 90, so a box 10 long in z comes to lie along x. The centre is raised by half the
// height so that the wall stands on the ground its end points lie on. Pieces under 0.05 are
// dropped, as they have no useful direction.
void AddWallBox(Engine& engine, SceneObject& parent, Vector3 a, Vector3 b, float thickness, float height) {
    Vector3 d = b - a;
    float length = d.magnitude();
    if (length < 0.05f)
        return;
    AddBox(engine, parent, (a + b) * 0.5f + Vector3{0, height * 0.5f, 0}, {thickness, height, length},
           CityLayout::HeadingOf(d));
}

// The flat ground every street lies on, the buildings, walls and the river's banks as solids.
void BuildSolids(Engine& engine, const CityLayout& layout) {
    SceneObject& solids = engine.CreateObject("CitySolids");
    solids.isStatic = true;
    constexpr float kTile = CityGround::kTile;
    // The area is 4000 by 2400, which gives 20 by 12 tiles of 200. Each tile is 1 thick with its
    // centre at -0.5, so its top is at y = 0, the height of the road.
    for (float x = CityGround::kMinX; x < CityGround::kMaxX; x += kTile)
        for (float z = CityGround::kMinZ; z < CityGround::kMaxZ; z += kTile)
            AddBox(engine, solids, {x + kTile / 2, -0.5f, z + kTile / 2}, {kTile, 1, kTile}, 0);
    for (const auto& b : layout.Buildings())
        AddBox(engine, solids, b.centre + Vector3{0, b.height * 0.5f, 0}, {b.sizeX, b.height, b.sizeZ},
               b.rotation)
            .friction = kFacadeFriction;
    // Thickness and height match the strips CityMeshes::Build draws for walls and fences; change
    // them together, or the car will stop short of the wall it sees or sink into it.
    for (const auto& wall : layout.Walls())
        AddWallBox(engine, solids, wall.start, wall.end, 0.6f, 1.1f);
    for (const auto& fence : layout.Fences())
        for (size_t i = 1; i < fence.points.size(); ++i)
            AddWallBox(engine, solids, fence.points[i - 1], fence.points[i], 0.4f, fence.height);
}

void BuildStopZones(Engine& engine, const CityLayout& layout) {
    for (int junction : layout.StopZones())
        HubBuilder::BuildStopZone(engine, layout.Junctions()[junction].position + Vector3{0, 1, 0},
                                  {7, 2, 7});
}

// The stuck car's hint, the on-screen button for touch, a button in the pause menu (shown and
// hidden with its other buttons) and the fade, all on the hub's canvas.
void BuildBackOnTheRoad(Engine& engine, Controller& hub, Rigidbody& car, const CityLayout& layout) {
    // The controls need the hub's canvas, so the hub has to be built first; without a canvas
    // nothing here is made.
    SceneObject* canvas = engine.Find("Canvas");
    if (!canvas)
        return;
    SceneObject& holder = engine.CreateObject("BackOnTheRoad");
    auto& back = holder.AddComponent<BackOnTheRoad>();
    back.car = car;
    // Kept as a plain pointer, so the layout must outlive this component; the one from
    // CityScene::Layout() does.
    back.layout = &layout;
    Ref<BackOnTheRoad> backRef(back);

    Text& hint = engine.CreateObject("StuckHint", &canvas->transform()).AddComponent<Text>();
    hint.rect = {0.5f, 0.5f, 0, 290, 1100, 70}; // between the car and the speedometer
    hint.fontSize = 46;
    hint.color = {1, 0.92f, 0.55f, 1};
    hint.gameObject().SetActive(false);
    back.hint = hint;

    Button& touch =
        engine.CreateObject("BackOnTheRoadTouchButton", &canvas->transform()).AddComponent<Button>();
    touch.label = Texts::Get("keys.backOnRoad");
    // On the left under the minimap, clear of the trip button and the pedals on the right.
    touch.rect = {0, 0, 140, 700, 220, 90}; // narrow: an upright phone keeps the middle clear
    touch.color = {0.15f, 0.15f, 0.18f, 0.75f};
    // The handler holds a Ref and tests it at the press, instead of capturing the local reference
    // `back`.
    touch.onClick = [backRef] {
        if (backRef)
            backRef->PutBack();
    };
    touch.gameObject().SetActive(false);
    back.touchButton = touch;

    if (hub.continueButton) {
        Ref<Controller> hubRef(hub);
        // Being a child of the continue button, it follows that button's visibility without code
        // of its own.
        Button& inPause = engine.CreateObject("BackOnTheRoadButton", &hub.continueButton->transform())
                              .AddComponent<Button>();
        inPause.label = Texts::Get("keys.backOnRoad");
        inPause.rect = {0, 1, 230, -250, 360, 110}; // mirrors the settings button, above the bottom row
        inPause.color = {0.15f, 0.15f, 0.18f, 0.85f};
        // Resumes the game through the hub first, then puts the car back.
        inPause.onClick = [backRef, hubRef] {
            if (hubRef)
                hubRef->Continue();
            if (backRef)
                backRef->PutBack();
        };
    }

    // Starts inactive and fully transparent, and does not catch presses, so the buttons beneath it
    // stay usable. The high sorting order is meant to lay it over the rest of the canvas.
    Image& curtain = engine.CreateObject("BackOnTheRoadFade", &canvas->transform()).AddComponent<Image>();
    curtain.rect = {0.5f, 0.5f, 0, 0, 1920, 1080};
    curtain.fullScreen = true;
    curtain.sprite = "black";
    curtain.color = {1, 1, 1, 0};
    curtain.raycastTarget = false;
    curtain.sortingOrder = 99;
    curtain.gameObject().SetActive(false);
    back.curtain = curtain;
}

} // namespace

// Loaded on the first call and kept until the program ends, so references and pointers to it stay
// valid between scenes. A CityLayoutError passes to the caller, and the next call then tries to
// load again.
const CityLayout& CityScene::Layout() {
    static const CityLayout layout = CityLayout::Load(CityLayout::DefaultPath());
    return layout;
}

void CityScene::BuildScenery(Engine& engine) {
    // Each member is moved out once below, so `meshes` must not be read after that.
    CityMeshes meshes = CityMeshes::Build(Layout());
    AddStaticMesh(engine, "Ground", std::move(meshes.ground));
    AddStaticMesh(engine, "Water", std::move(meshes.water));
    AddStaticMesh(engine, "Roads", std::move(meshes.roads));
    AddStaticMesh(engine, "RoadMarkings", std::move(meshes.markings));
    AddStaticMesh(engine, "Pavements", std::move(meshes.pavements));
    AddStaticMesh(engine, "Buildings", std::move(meshes.buildings));
    AddStaticMesh(engine, "Walls", std::move(meshes.walls));
    StreetPropBuilder::BuildLook(engine, StreetPropBuilder::CityProps(Layout()));
    StreetPropBuilder::BuildPedestrians(engine, Layout());
}

void CityScene::Build(Engine& engine, bool withTraffic) {
    const CityLayout& layout = Layout();
    BuildScenery(engine);
    BuildSolids(engine, layout);
    StreetPropBuilder::BuildSolids(engine, StreetPropBuilder::CityProps(layout));

    // A graph of district 0 alone, so the car cannot start in a district that may still be closed.
    // It is needed just for this lookup; if no lane is found, the car starts at the given spot
    // with heading 0.
    StreetGraph centre(layout, {0});
    auto start = centre.NearestLane(kCarStartNear, 0.f);
    Vector3 carAt = start ? start->point : kCarStartNear;
    float heading = start ? CityLayout::HeadingOf(centre.Lanes()[start->lane].direction) : 0.f;
    PlayerCarParts car = PlayerCarBuilder::Build(engine, carAt + Vector3{0, 0.6f, 0}, heading);
    VehicleSupport::AttachToPlayerCar(car);
    CameraRigBuilder::Build(engine, *car.root);
    VehicleSupport::BuildSceneHelpers(engine);
    NitroPickupBuilder::PlaceInCity(engine, layout);
    // Takes parts of the car built above, and the returned hub is needed by the back-on-the-road
    // controls and the districts below.
    Controller& hub = HubBuilder::Build(engine, {car.rigidbody, car.roofSign, car.roofBox, car.spoiler});
    BuildBackOnTheRoad(engine, hub, *car.rigidbody, layout);
    BuildStopZones(engine, layout);
    DistrictBuilder::Build(engine, hub, layout);
    if (!withTraffic)
        return;
    // Comes after the scenery because the crowd is looked up in the engine. The junctions the
    // traffic builder returns are passed on with their control points, so the people crossing
    // there can be tied to the same lights as the cars. Without traffic, no crossers are added.
    const TrafficBuilder::Parts traffic =
        TrafficBuilder::Build(engine, layout, TrafficBuilder::OpenDistricts(layout));
    if (PedestrianCrowd* crowd = engine.FindComponent<PedestrianCrowd>()) {
        std::vector<PedestrianCrowd::SignalledJunction> lit;
        for (const TrafficLightBuilder::Junction& junction : traffic.junctions)
            lit.push_back({junction.junction, junction.controlPoint});
        crowd->AddCrossers(layout, lit);
    }
}

} // namespace kerbside
