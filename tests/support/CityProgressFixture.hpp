#pragma once

#include "ads/LocalRewardedVideoService.hpp"
#include "car/PlayerCar.hpp"
#include "scenes/CityLayout.hpp"
#include "scenes/DistrictBuilder.hpp"
#include "scenes/PlayerCarBuilder.hpp"
#include "support/HubFixture.hpp"
#include "taxi/CarPower.hpp"

#include <functional>
#include <memory>

namespace kerbside {

class SettingsStore;

// The city's progress as the game builds it, headless: the hub from HubBuilder around the real
// player's car (with its power progression) standing on a flat ground, and every district of
// assets/city.json from DistrictBuilder, with the local rewarded-video service. The scene is not
// started by SetUp, so that a test can put progress into the store first; StartCity starts it.
class CityProgressFixture : public HubFixture {
  protected:
    static constexpr int kCityScene = 1;
    static constexpr Vector3 kCarHome{600, 0, 60};

    void SetUp() override;
    void TearDown() override;

    // Loads the city scene (again) and runs its first frame, the one whose start-up loads progress.
    void StartCity();
    // As after closing and opening the game: the engine goes, `reopen` may swap the store (the
    // previous one is gone by then), and a fresh engine starts the city.
    void RestartProcess(const std::function<void()>& reopen = {});
    // Puts the car into the district's stop and steps until the physics has seen it there; leaving
    // puts it back home.
    void EnterStop(int district);
    void LeaveStop();
    const DistrictBuilder::StopParts& Stop(int district) const;
    DistrictGate& StopOf(int district) const { return *Stop(district).stop; }
    // Enters the stop with exactly enough coins and buys the district; the fades run to their end.
    void Buy(int district);
    // Runs until the opening fades of a purchase have ended.
    void RunFadesToEnd();
    int Places() const { return static_cast<int>(hub().passengerPositions.size()); }

    static const CityLayout& Layout();

    // Settings applied to the car and its power component while the scene is built.
    std::function<void(PlayerCar&, CarPower&)> tuneCar;
    // Whether the fixture puts the power progression on the car itself (else DistrictBuilder does).
    bool carWithPower = true;
    LocalRewardedVideoService video;
    DistrictBuilder::Parts districts;
    PlayerCarParts carParts;
    Ref<CarPower> power;

  private:
    void BuildCity(Engine& engine);
};

} // namespace kerbside
