#include "scenes/FigurePose.hpp"

namespace kerbside {
namespace {

constexpr float kLegSwingDegrees = 28;
constexpr float kArmSwingDegrees = 24;
constexpr float kHipHalfWidth = 0.11f;
constexpr float kShoulderHalfWidth = 0.26f;

} // namespace

std::array<FigurePose::Placement, FigurePose::PartCount> FigurePose::Parts() const {
    const Quaternion facing = Quaternion::Euler(0, heading, 0);
    auto at = [&](Vector3 local) { return feet + facing * local; };
    std::array<Placement, PartCount> parts;
    parts[Torso] = {at({0, kHipHeight, 0}), facing};
    parts[Head] = {at({0, kShoulderHeight + 0.06f, 0}), facing};
    // A leg swings forward while the arm on its side swings back.
    const float legs = stride * kLegSwingDegrees, arms = stride * kArmSwingDegrees;
    parts[LeftLeg] = {at({-kHipHalfWidth, kHipHeight, 0}), facing * Quaternion::Euler(-legs, 0, 0)};
    parts[RightLeg] = {at({kHipHalfWidth, kHipHeight, 0}), facing * Quaternion::Euler(legs, 0, 0)};
    parts[LeftArm] = {at({-kShoulderHalfWidth, kShoulderHeight, 0}), facing * Quaternion::Euler(arms, 0, 0)};
    // The waving arm is lifted sideways over the head and rocks from side to side.
    const float lift = wave * (160.f + 20.f * waveSwing);
    parts[RightArm] = {at({kShoulderHalfWidth, kShoulderHeight, 0}),
                       facing * Quaternion::Euler(-arms * (1 - wave), 0, lift)};
    return parts;
}

} // namespace kerbside
