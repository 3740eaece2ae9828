#pragma once

#include "core/Quaternion.hpp"
#include "core/Vector3.hpp"

#include <array>

namespace kerbside {

// A low-poly person as six rigid parts hung from the hips and shoulders: where each part stands
// for a walking stride or a wave. Shared by the people on the pavements and the waiting passenger.
struct FigurePose {
    enum Part { Torso, Head, LeftLeg, RightLeg, LeftArm, RightArm, PartCount };

    struct Placement {
        Vector3 position;
        Quaternion rotation;
    };

    Vector3 feet;        // on the ground, between the feet
    float heading = 0;   // degrees, the way the figure faces
    float stride = 0;    // -1..1: the swing of the legs and arms of a walk
    float wave = 0;      // 0: the right arm hangs, 1: raised high
    float waveSwing = 0; // -1..1: the raised hand to the sides

    // Each part's pose in the world; every part mesh hangs from its origin (legs and arms downward).
    std::array<Placement, PartCount> Parts() const;

    static constexpr float kHipHeight = 0.88f;
    static constexpr float kShoulderHeight = 1.42f;
};

} // namespace kerbside
