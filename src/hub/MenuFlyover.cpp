/*
 * Moves its object in a level circle around a centre point and keeps it turned toward that point.
 * Each position is computed from the total elapsed time, so uneven frames don't bend the path.
 */
#include "hub/MenuFlyover.hpp"

#include "core/Quaternion.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "core/Transform.hpp"

#include <cmath>

namespace kerbside {

Vector3 MenuFlyover::PositionAt(double seconds) const {
    // secondsPerTurn must not be zero. With startDegrees 0 and 60 seconds per turn, second 15
    // gives 90 degrees: a full radius from the centre along x and almost none along z.
    const double degrees = startDegrees + 360.0 * seconds / secondsPerTurn;
    const double radians = degrees * 3.14159265358979 / 180.0;
    return centre + Vector3{radius * static_cast<float>(std::sin(radians)), height,
                            radius * static_cast<float>(std::cos(radians))};
}

void MenuFlyover::Start() {
    PlaceAt(0);
}

void MenuFlyover::Update() {
    // Real time: the flight goes on whatever the game's time scale.
    m_seconds += Time::unscaledDeltaTime();
    PlaceAt(m_seconds);
}

void MenuFlyover::PlaceAt(double seconds) {
    const Vector3 at = PositionAt(seconds);
    transform().SetPosition(at);
    transform().SetRotation(Quaternion::LookRotation(centre - at));
}

} // namespace kerbside
