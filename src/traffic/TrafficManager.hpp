#pragma once

#include <vector>

#include "core/Ref.hpp"
#include "traffic/TrafficLight.hpp"
#include "traffic/TrafficLightGroup.hpp"

namespace kerbside {

// One group of traffic lights that share the green turn at a junction (the approaches along one
// street). Every frame it passes the turn to its lights and keeps `Lastveh`, the lights whose
// last passing vehicle is still near, so that the junction controller can wait for them.
class TrafficManager : public TrafficLightGroup {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    std::vector<Ref<TrafficLight>> trafficlights;
    bool Stop = false;
    bool play = false;
    float S_time = 0;
    std::vector<Ref<TrafficLight>> Lastveh;

    void Awake() override;
    void Update() override;

    void GiveTurn(bool givenPlay, float greenSeconds) override;
    bool JunctionCleared() const override { return Lastveh.empty(); }
};

} // namespace kerbside
