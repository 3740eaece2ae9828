/*
 * Passes each frame to the snake driver while a snake run exists, otherwise to the taxi driver
 * while a hub controller exists, and lets the controls go without either.
 */
#include "app/autopilot/Autopilot.hpp"

#include "app/autopilot/AutopilotControls.hpp"
#include "core/AdvertCard.hpp"
#include "hub/Controller.hpp"
#include "snake/SnakeRun.hpp"

namespace kerbside {

void Autopilot::Drive(Engine& engine) {
    if (SnakeRun::I) {
        m_snake.Drive(engine);
        return;
    }
    if (Controller::I) {
        m_taxi.Drive(engine);
        return;
    }
    AutopilotControls::Release();
}

void Autopilot::HandleAdvert() {
    if (AdvertCard::canClose() && AdvertCard::Close())
        ++m_stats.advertsClosed;
}

} // namespace kerbside
