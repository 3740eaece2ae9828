/*
 * Builds complete traffic vehicles from plain model data. Car, Van and Bus fill in a Model;
 * TemplateOf wraps one in a Template whose callback runs BuildInto for each new root object and
 * hands it the next paint number. BuildInto puts the rigid body, the colliders, the sensor and the
 * driving component on the root and its children, has BodyMesh shape the shell, and then hangs
 * four sprung wheels at the height MountHeight works out. The support pieces go on last, because
 * the anti-roll bars are paired from wheels that must already be in place.
 */
#include "scenes/TrafficVehicleBuilder.hpp"

#include "scenes/VehicleSupport.hpp"

#include <map>
#include <memory>
#include <vector>

#include "core/Engine.hpp"
#include "core/MeshFactory.hpp"
#include "core/MeshRenderer.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/SphereCollider.hpp"
#include "physics/WheelCollider.hpp"
#include "scenes/CarBodyMeshes.hpp"
#include "traffic/TrafficPlayerContacts.hpp"
#include "traffic/TrafficVehicle.hpp"

namespace kerbside {
namespace {

constexpr Color kGlass{0.14f, 0.19f, 0.24f, 1};
constexpr Color kTrim{0.12f, 0.12f, 0.13f, 1};
constexpr Color kTyre{0.08f, 0.08f, 0.09f, 1};
constexpr Color kRim{0.7f, 0.7f, 0.72f, 1};
constexpr Color kHeadlight{1, 1, 0.85f, 1};
constexpr Color kTaillight{0.8f, 0.05f, 0.05f, 1};
constexpr Color kRouteBoard{1.0f, 0.62f, 0.1f, 1};
constexpr Color kRoofUnit{0.75f, 0.76f, 0.78f, 1};

// Springs in proportion to the mass settle every model by the same few centimetres.
constexpr float kSpringPerKg = 29;
constexpr float kDamperPerKg = 3.75f;
// Shared by MountHeight, the springs and the placing of the wheel meshes; the three agree only
// while they use the same value.
constexpr float kTargetPosition = 0.5f;
constexpr float kCoreSize = 0.3f;

// Where the suspension is mounted so that, with the weight on the springs, the wheel's centre is
// its radius above the ground and the root stands on the ground.
float MountHeight(const TrafficVehicleBuilder::Model& m) {
    // Each wheel carries a quarter of the weight on a spring of 29 N/m per kilogram, so the mass
    // cancels out: 9.81 / 4 / 29 is about 0.085 m. For the car the mount is then 0.33 + 0.3 * 0.5
    // - 0.085, about 0.395 m up. Changing the spring rate moves the mount with it.
    const float settle = 9.81f / 4 / kSpringPerKg;
    return m.wheelRadius + m.suspensionDistance * (1 - kTargetPosition) - settle;
}

// A saloon: a bonnet sloping to the nose, a boot, and the glasshouse between them narrowing to a
// painted roof.
void AddSaloon(Mesh& mesh, Vector3 s, float bottom, Color paint) {
    using Section = CarBodyMeshes::Section;
    // With the car's size and bottom, 0.8 m high from 0.35, the waist is at 0.79 and the roof at
    // 1.15.
    const float hw = s.x * 0.5f, hz = s.z * 0.5f, waist = bottom + s.y * 0.55f, roof = bottom + s.y;
    const CarBodyMeshes::Paint body{paint, paint, kTrim};
    // Sections run from tail to nose, each giving z, lower and upper height, then lower and upper
    // half width. Four sections make three spans, so the loft takes three paints.
    std::vector<Section> lower = {
        {-hz, bottom + 0.04f, waist - 0.1f, hw * 0.95f, hw * 0.9f},
        {-hz + 0.2f, bottom, waist, hw, hw * 0.97f},
        {hz - 0.25f, bottom, waist - 0.08f, hw, hw * 0.97f},
        {hz, bottom + 0.04f, waist - 0.2f, hw * 0.95f, hw * 0.9f},
    };
    mesh.Append(CarBodyMeshes::Loft(lower, {body, body, body}, paint));
    const CarBodyMeshes::Paint glass{kGlass, kGlass, kGlass}, top{paint, kGlass, kGlass};
    const float back = -s.z * 0.32f, front = s.z * 0.2f;
    // The end sections are only 3 cm high, so the first and last spans rise as sloping rear window
    // and windscreen. On the car the cabin runs from z -1.34 to 0.84, with the flat roof between
    // -0.92 and 0.34.
    std::vector<Section> cabin = {
        {back, waist, waist + 0.03f, hw * 0.95f, hw * 0.93f},
        {back + s.z * 0.1f, waist, roof, hw * 0.95f, hw * 0.78f},
        {front - s.z * 0.12f, waist, roof, hw * 0.95f, hw * 0.78f},
        {front, waist - 0.02f, waist + 0.01f, hw * 0.95f, hw * 0.93f},
    };
    mesh.Append(CarBodyMeshes::Loft(cabin, {glass, top, glass}, kGlass));
}

// A delivery van: a tall painted load box behind a cab with a deep windscreen and side windows at
// the doors, and a short bonnet.
void AddVan(Mesh& mesh, Vector3 s, float bottom, Color paint) {
    const float bonnet = s.z * 0.14f;
    // The load box and the bonnet share out the full length, so the whole still fits the hull
    // collider. At 5 m the bonnet takes 0.7 and the box 4.3, shifted back by 0.35 to span -2.5 to
    // 1.8, where the bonnet begins.
    const float body = s.z - bonnet;
    const float bonnetHeight = s.y * 0.42f;
    mesh.Append(MeshFactory::Box({s.x, s.y, body}, paint), {0, bottom + s.y / 2, -bonnet / 2});
    mesh.Append(MeshFactory::Box({s.x, bonnetHeight, bonnet}, paint),
                {0, bottom + bonnetHeight / 2, s.z / 2 - bonnet / 2});
    const float front = s.z / 2 - bonnet;
    mesh.Append(MeshFactory::Box({s.x * 0.9f, s.y * 0.36f, 0.04f}, kGlass),
                {0, bottom + s.y * 0.66f, front + 0.02f});
    for (float side : {-1.f, 1.f}) {
        mesh.Append(MeshFactory::Box({0.03f, s.y * 0.3f, s.z * 0.18f}, kGlass),
                    {side * (s.x / 2 + 0.01f), bottom + s.y * 0.68f, front - s.z * 0.11f});
        // The load box's ribbing and a stripe of the firm's colour.
        mesh.Append(MeshFactory::Box({0.03f, 0.14f, body * 0.7f}, kTrim),
                    {side * (s.x / 2 + 0.01f), bottom + s.y * 0.38f, -bonnet / 2 - body * 0.13f});
    }
    mesh.Append(MeshFactory::Box({s.x * 0.9f, s.y * 0.8f, 0.03f}, kTrim),
                {0, bottom + s.y * 0.5f, -s.z / 2 - 0.005f});
    // The painted panel is slightly smaller than the dark one before it and stands 1 cm further
    // out, which leaves a thin dark frame round the rear doors.
    mesh.Append(MeshFactory::Box({s.x * 0.88f, s.y * 0.76f, 0.03f}, paint),
                {0, bottom + s.y * 0.5f, -s.z / 2 - 0.015f});
}

// A city bus: a long box with a band of windows all round, a deep windscreen, doors on the kerb
// side, a dark skirt, the route board over the windscreen and the cooling unit on the roof.
void AddBus(Mesh& mesh, Vector3 s, float bottom, Color paint) {
    mesh.Append(MeshFactory::Box(s, paint), {0, bottom + s.y / 2, 0});
    for (float side : {-1.f, 1.f})
        mesh.Append(MeshFactory::Box({0.02f, s.y * 0.34f, s.z * 0.9f}, kGlass),
                    {side * (s.x / 2 + 0.01f), bottom + s.y * 0.66f, -s.z * 0.02f});
    // Painted pillars divide the glass band into panes. Their outer face is 3 cm from the body
    // side against 2 cm for the glass, so they show in front of it; the doors below reach 3.5 cm
    // and cover both. Faces at equal depth would flicker.
    for (float z : {-s.z * 0.3f, -s.z * 0.08f, s.z * 0.14f, s.z * 0.34f})
        for (float side : {-1.f, 1.f})
            mesh.Append(MeshFactory::Box({0.03f, s.y * 0.34f, 0.1f}, paint),
                        {side * (s.x / 2 + 0.015f), bottom + s.y * 0.66f, z});
    mesh.Append(MeshFactory::Box({s.x * 0.92f, s.y * 0.5f, 0.02f}, kGlass),
                {0, bottom + s.y * 0.6f, s.z / 2 + 0.01f});
    mesh.Append(MeshFactory::Box({s.x * 0.8f, s.y * 0.3f, 0.02f}, kGlass),
                {0, bottom + s.y * 0.68f, -s.z / 2 - 0.01f});
    mesh.Append(MeshFactory::Box({s.x * 0.7f, 0.22f, 0.03f}, kRouteBoard),
                {0, bottom + s.y * 0.93f, s.z / 2 + 0.02f});
    // Doors on the right, the kerb side: glass leaves from the floor up.
    for (float z : {s.z * 0.4f, -s.z * 0.05f})
        mesh.Append(MeshFactory::Box({0.03f, s.y * 0.78f, 1.1f}, kGlass),
                    {s.x / 2 + 0.02f, bottom + s.y * 0.42f, z});
    for (float side : {-1.f, 1.f})
        mesh.Append(MeshFactory::Box({0.03f, 0.3f, s.z}, kTrim),
                    {side * (s.x / 2 + 0.005f), bottom + 0.15f, 0});
    mesh.Append(MeshFactory::Box({s.x * 0.6f, 0.25f, s.z * 0.25f}, kRoofUnit),
                {0, bottom + s.y + 0.125f, -s.z * 0.15f});
}

Mesh BodyMesh(const TrafficVehicleBuilder::Model& m, Color paint) {
    const Vector3 s = m.bodySize;
    const float bottom = m.bodyBottom;
    Mesh mesh;
    // The bus is chosen by its flag but the van by its name, so a van model under another name
    // would get the saloon's body.
    if (m.bus)
        AddBus(mesh, s, bottom, paint);
    else if (m.name == "Van")
        AddVan(mesh, s, bottom, paint);
    else {
        AddSaloon(mesh, s, bottom, paint);
        // Only the saloon gets arches. Their radii lie 4 cm inside and 8 cm outside the tyre's, so
        // the trim follows any change of wheel size.
        for (float z : {m.frontAxle, m.rearAxle})
            mesh.Append(CarBodyMeshes::WheelArches(z, m.wheelRadius - 0.04f, m.wheelRadius + 0.08f,
                                                   s.x * 0.5f, kTrim));
    }
    // Lamps and bumpers are common to all three shapes and placed from the body's size alone, so
    // every shape must reach both ends of that length for them to sit on it.
    for (float x : {-s.x * 0.34f, s.x * 0.34f}) {
        mesh.Append(MeshFactory::Box({0.3f, 0.12f, 0.04f}, kHeadlight), {x, bottom + 0.35f, s.z / 2 + 0.01f});
        mesh.Append(MeshFactory::Box({0.28f, 0.12f, 0.04f}, kTaillight),
                    {x, bottom + 0.35f, -s.z / 2 - 0.01f});
    }
    mesh.Append(MeshFactory::Box({s.x + 0.04f, 0.16f, 0.1f}, kTrim), {0, bottom + 0.1f, s.z / 2});
    mesh.Append(MeshFactory::Box({s.x + 0.04f, 0.16f, 0.1f}, kTrim), {0, bottom + 0.1f, -s.z / 2});
    return mesh;
}

Mesh WheelMesh(float radius) {
    // Cylinders stand along y; a quarter turn about z lays the axle along x, centred on the hub.
    const Quaternion axleAlongX = Quaternion::Euler(0, 0, 90);
    Mesh mesh;
    auto addDisc = [&](float r, float width, Color color) {
        // The cylinder grows from its base, so half its width, turned the same way as the disc, is
        // taken off to bring its middle to the hub.
        const Vector3 centring = -(axleAlongX * Vector3{0, width / 2, 0});
        mesh.Append(MeshFactory::Cylinder(r, width, 14, color), centring, axleAlongX);
    };
    addDisc(radius, 0.26f, kTyre);
    // The rim is 2 cm wider than the tyre, so it shows by 1 cm on either side instead of being
    // buried inside it.
    addDisc(radius * 0.6f, 0.28f, kRim);
    return mesh;
}

const std::shared_ptr<const Mesh>& SharedWheelMesh(float radius) {
    static std::map<float, std::shared_ptr<const Mesh>> meshes;
    // The lookup inserts an empty pointer for a new radius, which is then filled once. Vehicles
    // with exactly the same radius share one mesh, kept until the program ends; it is const
    // because a change would show on all of them. The returned reference stays valid, since a
    // map's entries don't move when others are added.
    auto& mesh = meshes[radius];
    if (!mesh)
        mesh = std::make_shared<Mesh>(WheelMesh(radius));
    return mesh;
}

} // namespace

TrafficVehicleBuilder::Model TrafficVehicleBuilder::Car() {
    Model m;
    m.name = "Car";
    m.paints = {
        {0.18f, 0.36f, 0.72f, 1}, {0.75f, 0.14f, 0.12f, 1}, {0.88f, 0.88f, 0.86f, 1}, {0.2f, 0.55f, 0.3f, 1}};
    return m;
}

TrafficVehicleBuilder::Model TrafficVehicleBuilder::Van() {
    Model m;
    m.name = "Van";
    m.mass = 2000;
    m.bodySize = {2.0f, 1.9f, 5.0f};
    m.bodyBottom = 0.4f;
    m.wheelRadius = 0.36f;
    m.halfTrack = 0.85f;
    m.frontAxle = 1.7f;
    m.rearAxle = -1.5f;
    m.sensorRadius = 1.1f;
    m.sensorHeight = 1.3f;
    m.sensorGap = 1.3f;
    m.engineTorque = 420;
    m.topspeed = 44;
    m.distanceApart = 7;
    m.maxSteerAngle = 36;
    m.paints = {{0.92f, 0.92f, 0.9f, 1}, {0.85f, 0.55f, 0.15f, 1}};
    return m;
}

TrafficVehicleBuilder::Model TrafficVehicleBuilder::Bus() {
    Model m;
    m.name = "Bus";
    m.mass = 5500;
    m.bodySize = {2.4f, 2.6f, 8.5f};
    m.bodyBottom = 0.45f;
    m.wheelRadius = 0.5f;
    m.halfTrack = 1.0f;
    m.frontAxle = 2.3f;
    m.rearAxle = -1.9f;
    m.suspensionDistance = 0.35f;
    m.sensorRadius = 1.2f;
    m.sensorHeight = 1.45f;
    m.sensorGap = 1.4f;
    m.engineTorque = 1050;
    m.topspeed = 38;
    m.distanceApart = 7.5f;
    m.maxSteerAngle = 42;
    m.paints = {{0.95f, 0.72f, 0.1f, 1}};
    m.bus = true;
    return m;
}

Template TrafficVehicleBuilder::TemplateOf(const Model& model) {
    // The count lives behind a shared pointer so that copies of the callback go on with one
    // sequence of paints instead of each starting again at 0. Every call of TemplateOf begins its
    // own sequence.
    auto built = std::make_shared<int>(0);
    return Template(model.name, [model, built](SceneObject& root) { BuildInto(root, model, (*built)++); });
}

void TrafficVehicleBuilder::BuildInto(SceneObject& root, const Model& m, int paint) {
    Engine& engine = root.engine();
    root.tag = "AIVehicle";
    auto& body = root.AddComponent<Rigidbody>();
    body.mass = m.mass;
    body.angularDrag = 0.3f;
    body.neverSleep = true;
    // The centre of mass sits just 15 cm above the underside, well below the middle of the body,
    // which makes the vehicle harder to tip over. For the car that is 0.5 m up, against 0.75 for
    // the hull's centre.
    body.SetCenterOfMass({0, m.bodyBottom + 0.15f, 0});
    // The core: small and deep inside the body, where no other vehicle's sensor reaches.
    auto& core = root.AddComponent<BoxCollider>();
    core.size = {kCoreSize, kCoreSize, kCoreSize};
    core.center = {0, m.bodyBottom + m.bodySize.y / 2, 0};

    SceneObject& shell = engine.CreateObject("Body", &root.transform());
    auto& hull = shell.AddComponent<BoxCollider>();
    hull.size = m.bodySize;
    hull.center = {0, m.bodyBottom + m.bodySize.y / 2, 0};
    hull.friction = 0.3f;
    // The paint number wraps round the list: with the car's four paints, number 5 takes index 1.
    // The empty list is handled first because a remainder by zero is undefined.
    const Color color =
        m.paints.empty() ? Color::White() : m.paints[static_cast<std::size_t>(paint) % m.paints.size()];
    // The body mesh is made anew for each vehicle, unlike the wheels, because the paint is part of
    // it.
    shell.AddComponent<MeshRenderer>(std::make_shared<Mesh>(BodyMesh(m, color)));

    SceneObject& sensor = engine.CreateObject("Sensor", &root.transform());
    sensor.tag = "AIVehicle";
    auto& sphere = sensor.AddComponent<SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = m.sensorRadius;
    // The gap exceeds the radius by 0.2 m in all three models, so the sphere starts clear of the
    // vehicle's own hull: for the car it covers z 2.3 to 4.3 ahead of a nose at 2.1. Its height
    // also exceeds the radius, which keeps it off level ground. Keep both when changing sensor
    // sizes.
    sphere.center = {0, m.sensorHeight, m.bodySize.z / 2 + m.sensorGap};

    // The wheel lists of this component are still empty here; the loop below fills them.
    auto& ai = root.AddComponent<TrafficVehicle>();
    ai.EngineTorque = m.engineTorque;
    ai.topspeed = m.topspeed;
    ai.DistanceApart = m.distanceApart;
    ai.maxsteerangle = m.maxSteerAngle;
    root.AddComponent<TrafficPlayerContacts>();

    const float mount = MountHeight(m);
    // The order matters: the first two are the front pair, which the loop tells apart by index,
    // and the names below follow the same order.
    const Vector3 places[4] = {{-m.halfTrack, mount, m.frontAxle},
                               {m.halfTrack, mount, m.frontAxle},
                               {-m.halfTrack, mount, m.rearAxle},
                               {m.halfTrack, mount, m.rearAxle}};
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        SceneObject& wheelObject = engine.CreateObject(names[i], &root.transform());
        wheelObject.transform().SetLocalPosition(places[i]);
        auto& wheel = wheelObject.AddComponent<WheelCollider>();
        wheel.radius = m.wheelRadius;
        wheel.suspensionDistance = m.suspensionDistance;
        wheel.mass = 20 + m.mass / 200;
        // Both rates grow with the mass, as MountHeight assumes. The car gets 34800 and 4500 per
        // wheel, the bus 159500 and 20625.
        wheel.suspensionSpring = {m.mass * kSpringPerKg, m.mass * kDamperPerKg, kTargetPosition};
        // The mesh hangs from the root and not from the wheel object, so it can be moved and
        // turned without disturbing the collider. It starts half the suspension travel below the
        // mount, the springs' target position.
        SceneObject& meshObject = engine.CreateObject(std::string(names[i]) + "Mesh", &root.transform());
        meshObject.transform().SetLocalPosition(places[i] -
                                                Vector3{0, m.suspensionDistance * (1 - kTargetPosition), 0});
        meshObject.AddComponent<MeshRenderer>(SharedWheelMesh(m.wheelRadius));
        (i < 2 ? ai.frontwheel : ai.rearwheel).emplace_back(&wheel);
        (i < 2 ? ai.frontwheelmeshes : ai.rearwheelmeshes).emplace_back(&meshObject);
    }
    // Every car of the city has its engine heard, anti-roll bars, and is taken away when it lies flipped.
    VehicleSupport::AttachToTrafficVehicle(root);
}

} // namespace kerbside
