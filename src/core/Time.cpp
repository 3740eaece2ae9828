/*
 * Gives read access to one shared clock state, which the Engine, as a friend, can also reach. The
 * only value written here is the time scale.
 */
#include "core/Time.hpp"

#include <cmath>

namespace kerbside {

// Created on the first call, so the clocks can be read at any point of start-up.
Time::State& Time::state() {
    static State s;
    return s;
}

float Time::deltaTime() {
    const State& s = state();
    // Code shared by frame and physics updates can thus use one call for both.
    return s.inFixedStep ? fixedDeltaTime() : s.deltaTime;
}
float Time::unscaledDeltaTime() {
    return state().unscaledDeltaTime;
}
float Time::smoothDeltaTime() {
    return state().smoothDeltaTime;
}
double Time::timeAsDouble() {
    return state().time;
}
double Time::unscaledTimeAsDouble() {
    return state().unscaledTime;
}
float Time::fixedTime() {
    return static_cast<float>(state().fixedTime);
}
float Time::timeScale() {
    return state().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative or non-finite scale cannot mean anything: treat it as paused.
    state().timeScale = (std::isfinite(scale) && scale > 0) ? scale : 0.f;
}
long long Time::frameCount() {
    return state().frameCount;
}
bool Time::inFixedTimeStep() {
    return state().inFixedStep;
}

} // namespace kerbside
