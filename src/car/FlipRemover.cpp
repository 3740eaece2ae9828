/*
 * Adds up the time a car spends flipped and destroys its object once the total is over 5 seconds
 * and the player is more than 100 units away. Without a player, no time is counted.
 */
#include "car/FlipRemover.hpp"

#include <cmath>

#include "core/Engine.hpp"
#include "core/Time.hpp"

namespace kerbside {
namespace {

constexpr float kOnItsSideUp = 0.125f;    // the up axis within about 7.2° of level
constexpr float kOnItsSideRight = 0.825f; // the right axis within about 34.4° of upright
constexpr float kFlippedSeconds = 5;
constexpr float kOutOfSight = 100;

} // namespace

void FlipRemover::Start() {
    player = gameObject().engine().FindWithTag("Player");
}

bool FlipRemover::IsFlipped(Vector3 up, Vector3 right) {
    const Vector3 down = Vector3::down();
    float upDown = Vector3::Dot(up, down);
    // Upright, the up axis gives -1 and the right axis 0, so no test passes. Rolled 90 degrees,
    // the up axis gives 0 and the second test catches it.
    return upDown > 0 || std::fabs(upDown) < kOnItsSideUp ||
           std::fabs(Vector3::Dot(right, down)) > kOnItsSideRight;
}

void FlipRemover::CheckForFlipState() {
    if (!player)
        return;
    const Transform& car = transform();
    if (!IsFlipped(car.up(), car.right()))
        return;
    mytime += Time::deltaTime();
    if (mytime > kFlippedSeconds &&
        Vector3::Distance(car.position(), player->transform().position()) > kOutOfSight)
        Object::Destroy(&gameObject());
}

} // namespace kerbside
