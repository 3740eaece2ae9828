#include "car/NitroCan.hpp"

namespace kerbside {

void NitroCan::FixedUpdate() {
    // Every can turns by the same small rotation each step: it is worked out once per speed.
    if (RotationSpeed != m_turnSpeed) {
        m_turnSpeed = RotationSpeed;
        m_turn = Quaternion::Euler({RotationSpeed, RotationSpeed, RotationSpeed});
    }
    transform().RotateBy(m_turn);
}

} // namespace kerbside
