/*
 * Builds a whole city scene on top of the hub fixture: ground, the player's car, the hub around it
 * and then the districts, which need the hub. SetUp registers that build and empties the store
 * without loading the scene, so a test can write progress before StartCity. The helpers then park
 * the car in a stop, buy its district and wait for the fades. A reload runs BuildCity again and
 * replaces car, districts and power, so references into the old scene must not be kept.
 */
#include "support/CityProgressFixture.hpp"

#include "ads/RewardedVideoService.hpp"
#include "core/Engine.hpp"
#include "core/Image.hpp"
#include "core/MeshFactory.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Physics.hpp"
#include "scenes/HubBuilder.hpp"

#include <stdexcept>
#include <string>

namespace kerbside {

const CityLayout& CityProgressFixture::Layout() {
    // Read on the first call and shared by later tests in the same process.
    static const CityLayout layout = CityLayout::Load(CityLayout::DefaultPath());
    return layout;
}

void CityProgressFixture::SetUp() {
    HubFixture::SetUp();
    RewardedVideoService::Install(&video);
    Engine::RegisterScene(kCityScene, [this](Engine& e) { BuildCity(e); });
    store.DeleteAll();
    events.clear();
}

void CityProgressFixture::TearDown() {
    HubFixture::TearDown();
    RewardedVideoService::Install(nullptr);
}

void CityProgressFixture::BuildCity(Engine& engine) {
    engine.BeginBuild();
    // A flat ground under the whole city, so the car stands wherever a test puts it.
    SceneObject& ground = engine.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    // One unit high and centred at -0.5, so its top lies at y = 0, the height of kCarHome.
    ground.AddComponent<BoxCollider>().size = {6000, 1, 6000};

    carParts = PlayerCarBuilder::Build(engine, kCarHome, 0, false);
    if (carWithPower) {
        CarPower& carPower = carParts.root->AddComponent<CarPower>();
        // Reached only with carWithPower set; without it, tuneCar has no effect.
        if (tuneCar)
            tuneCar(*carParts.car, carPower);
    }
    car = StandInCar{carParts.root, carParts.rigidbody, carParts.bodyCollider};

    HubBuilder::CarParts hubCar{carParts.rigidbody, carParts.roofSign, carParts.roofBox, carParts.spoiler};
    Controller& builtHub = HubBuilder::Build(engine, hubCar);
    districts = DistrictBuilder::Build(engine, builtHub, Layout());
    power = districts.power;
    engine.EndBuild();
}

void CityProgressFixture::StartCity() {
    engine->LoadSceneNow(kCityScene);
    Frame();
}

void CityProgressFixture::RestartProcess(const std::function<void()>& reopen) {
    // The old engine and hub go before reopen swaps the store, so their shutdown cannot touch the
    // new one.
    engine.reset();
    Controller::I.reset();
    if (reopen)
        reopen();
    // The city needs no second registration: scenes are registered on the Engine class, not on the
    // instance just destroyed.
    engine = std::make_unique<Engine>();
    Physics::Install(*engine);
    StartCity();
}

const DistrictBuilder::StopParts& CityProgressFixture::Stop(int district) const {
    const DistrictBuilder::StopParts* stop = districts.Stop(district);
    if (!stop)
        throw std::runtime_error("no stop for district " + std::to_string(district));
    return *stop;
}

void CityProgressFixture::EnterStop(int district) {
    const DistrictBuilder::StopParts& stop = Stop(district);
    car.body->SetVelocity({});
    MoveCarTo(stop.position);
    car.root->transform().SetEulerAngles({0, stop.heading, 0});
    RunFor(3 * kFrame);
}

void CityProgressFixture::LeaveStop() {
    car.body->SetVelocity({});
    MoveCarTo(kCarHome);
    car.root->transform().SetEulerAngles({0, 0, 0});
    RunFor(3 * kFrame);
}

void CityProgressFixture::Buy(int district) {
    hub().wallet.Restore(StopOf(district).priceForPlase);
    EnterStop(district);
    Press(Stop(district).buy);
    RunFadesToEnd();
}

void CityProgressFixture::RunFadesToEnd() {
    RunUntil(
        [this] {
            // A clear image can still catch presses, so the wait also asks for raycastTarget to be
            // off.
            return hub().blackColorImage->color == Color::Clear() && !hub().blackColorImage->raycastTarget;
        },
        5);
}

} // namespace kerbside
