#pragma once

#include "core/Button.hpp"
#include "core/Ref.hpp"
#include "core/SceneObject.hpp"
#include "core/Text.hpp"
#include "districts/DistrictGate.hpp"
#include "scenes/CityLayout.hpp"

#include <vector>

namespace kerbside {

class CarPower;
class Controller;
class Engine;
class ResetBall;
class Saves;
class RewardedVideoOffer;

// Builds what the city's progress needs around a built hub: for every closed district of the
// layout its stop across the entry road (signs, barrier, trigger volume with its DistrictGate,
// and the offer widgets), the ball of the ball district with its reset zone, the fencing around
// the skyscrapers, the Saves component that re-opens bought districts at scene start, the
// rewarded video behind the hub's video-offer button, and the power progression (CarPower) of the
// hub's car when it has none yet. Call it inside the scene's builder, after HubBuilder::Build.
class DistrictBuilder {
  public:
    struct StopParts {
        int district = 0;
        Ref<DistrictGate> stop;   // on the trigger volume's object
        Ref<SceneObject> trigger; // the stop's trigger object (its colliders go when bought)
        Ref<SceneObject> signs;
        Ref<SceneObject> barrier; // the solid barrier behind the trigger
        Ref<Button> buy;          // calls DeleteStop with the district number
        Vector3 position;         // where the car stops, on the road
        float heading = 0;        // facing into the district
    };

    struct Parts {
        Ref<Saves> saves;
        Ref<RewardedVideoOffer> unAds;
        std::vector<StopParts> stops; // in district order: 1, 2, 3, 4, 5, 6, 8
        Ref<SceneObject> fencing;     // around the skyscrapers
        Ref<SceneObject> ball;
        Ref<ResetBall> resetBall;
        Ref<CarPower> power; // the car's power progression (empty without a PlayerCar)

        const StopParts* Stop(int district) const;
    };

    // The price of each district's stop, from a few hundred coins for the first to tens of
    // thousands for the last.
    static int PriceOf(int district);
    static DistrictGate::VariantRayon VariantOf(int district);

    // Builds every district of `layout` that has a stop. A hub that already has a ball keeps it.
    static Parts Build(Engine& engine, Controller& hub, const CityLayout& layout);
};

} // namespace kerbside
