#include "scenes/CameraRigBuilder.hpp"

#include <cmath>

#include "car/CabinCamera.hpp"
#include "car/CameraSwitcher.hpp"
#include "car/ChaseCamera.hpp"
#include "car/OrbitChaseCamera.hpp"
#include "core/Button.hpp"
#include "core/Camera.hpp"
#include "core/Engine.hpp"
#include "core/Mathf.hpp"

namespace kerbside {
namespace {

// The chase views look at a point over the middle of the roof.
constexpr Vector3 kLookAt = {0, 1.3f, 0};
// The chase view looks from high and well back, so the street ahead and the next junction show
// over the roof while the turn can still be judged. It turns with the car much more tightly than
// the behaviour's defaults, so a corner is seen where the car is going, not where it was.
constexpr float kChaseDistance = 8.5f;
constexpr float kChaseHeight = 3.4f;
constexpr float kChaseRotationDamping = 5;
constexpr float kChaseHeightDamping = 3;
// The mouse moves a tenth of a unit per pixel: this swings the orbit view about 50 degrees for
// a sweep across the screen, and raises it fully over a short drag.
constexpr float kOrbitSensitivity = 40;
// The inside view: the driver's side, just ahead of the windscreen, over the bonnet.
constexpr Vector3 kDriverEye = {-0.36f, 1.22f, 0.86f};

// Where a chase view settles behind the car, for the first frame.
void PlaceBehind(SceneObject& camera, const SceneObject& target, float distance, float height) {
    const Transform& t = target.transform();
    float yaw = t.eulerAngles().y * Mathf::Deg2Rad;
    Vector3 at = t.position() - Vector3{std::sin(yaw), 0, std::cos(yaw)} * distance;
    at.y = t.position().y + height;
    camera.transform().SetPosition(at);
    camera.transform().LookAt(t.position());
}

SceneObject& BuildChase(Engine& engine, SceneObject& target) {
    SceneObject& camera = engine.CreateObject("ChaseCamera");
    auto& follow = camera.AddComponent<ChaseCamera>();
    follow.Target = target;
    follow.DistanceFromTarget = kChaseDistance;
    follow.HeightFromTarget = kChaseHeight;
    follow.RotationDamping = kChaseRotationDamping;
    follow.HeightDamping = kChaseHeightDamping;
    camera.AddComponent<Camera>();
    PlaceBehind(camera, target, kChaseDistance, kChaseHeight);
    return camera;
}

SceneObject& BuildOrbit(Engine& engine, SceneObject& target) {
    SceneObject& camera = engine.CreateObject("OrbitCamera");
    auto& follow = camera.AddComponent<OrbitChaseCamera>();
    follow.Target = target;
    follow.Sensitivity = kOrbitSensitivity;
    camera.AddComponent<Camera>();
    PlaceBehind(camera, target, follow.DistanceFromTarget, 0);
    return camera;
}

SceneObject& BuildInside(Engine& engine, SceneObject& car) {
    SceneObject& camera = engine.CreateObject("InsideCamera", &car.transform());
    camera.transform().SetLocalPosition(kDriverEye);
    camera.AddComponent<CabinCamera>().Target = car;
    auto& view = camera.AddComponent<Camera>();
    view.fieldOfView = 70;
    view.nearClipPlane = 0.05f;
    return camera;
}

Button& BuildButton(Engine& engine, CameraSwitcher& switcher) {
    SceneObject& object = engine.CreateObject("CameraButton");
    auto& button = object.AddComponent<Button>();
    button.rect = {1, 0, -140, 440, 240, 90};
    button.fontSize = 34;
    switcher.BindButton(button);
    return button;
}

} // namespace

CameraRig CameraRigBuilder::Build(Engine& engine, SceneObject& car) {
    CameraRig rig;
    SceneObject& target = engine.CreateObject("CameraTarget", &car.transform());
    target.transform().SetLocalPosition(kLookAt);
    rig.target = target;
    rig.chase = BuildChase(engine, target);
    rig.orbit = BuildOrbit(engine, target);
    rig.inside = BuildInside(engine, car);

    SceneObject& switcherObject = engine.CreateObject("CameraSwitcher");
    auto& switcher = switcherObject.AddComponent<CameraSwitcher>();
    switcher.cameras = {rig.chase, rig.orbit, rig.inside};
    switcher.Select(0);
    rig.switcher = switcher;
    rig.button = BuildButton(engine, switcher);
    return rig;
}

} // namespace kerbside
