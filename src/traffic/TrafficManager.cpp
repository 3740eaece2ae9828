/*
 * Each frame hands the turn stored by GiveTurn to the lights of the group, then updates the list
 * of lights that JunctionCleared tests for emptiness.
 */
#include "traffic/TrafficManager.hpp"

#include <algorithm>

namespace kerbside {

void TrafficManager::Awake() {
    Lastveh.clear();
}

void TrafficManager::Update() {
    // Room for every light at once, taken on the first frame, so play never grows the list.
    if (Lastveh.capacity() < trafficlights.size())
        Lastveh.reserve(trafficlights.size());
    for (const Ref<TrafficLight>& light : trafficlights) {
        if (!light)
            continue;
        // The addtoarray mark keeps a light whose vehicle lingers for many frames from being
        // listed again on each of them.
        if (light->lastVehicle && !light->addtoarray) {
            Lastveh.push_back(light);
            light->addtoarray = true;
        }
        if (play) {
            light->simulate = true;
            // While play is false this is skipped, so a light keeps its last slowdowntime.
            light->slowdowntime = S_time;
        } else {
            light->simulate = false;
        }
    }
    Lastveh.erase(
        std::remove_if(Lastveh.begin(), Lastveh.end(),
                       [](const Ref<TrafficLight>& light) { return !light || !light->lastVehicle; }),
        Lastveh.end());
}

void TrafficManager::GiveTurn(bool givenPlay, float greenSeconds) {
    play = givenPlay;
    S_time = greenSeconds;
}

} // namespace kerbside
