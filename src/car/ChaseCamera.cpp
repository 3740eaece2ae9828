/*
 * Each physics step hands the target's yaw and the set height to the base class's Follow, which
 * calls back into Approach for the path.
 */
#include "car/ChaseCamera.hpp"

#include "car/VectorSlerp.hpp"
#include "core/Time.hpp"

namespace kerbside {

void ChaseCamera::FixedUpdate() {
    FindTarget();
    if (!Target)
        return;
    Follow(Target->transform().eulerAngles().y, HeightFromTarget, Time::smoothDeltaTime());
}

// Only the horizontal path counts: Follow overwrites the returned y with its own eased height.
Vector3 ChaseCamera::Approach(Vector3 from, Vector3 wanted, float share) const {
    switch (_lerptype) {
    case LerpType::spherical:
        return VectorSlerp::Slerp(from, wanted, share);
    case LerpType::Linear:
        return Vector3::Lerp(from, wanted, share);
    }
    return from; // an unknown rule leaves the camera where it is
}

} // namespace kerbside
