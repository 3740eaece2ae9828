/*
 * Steps a passenger figure through sixtieth-of-a-second frames and checks the pose and feet it
 * reports. While the last argument of Advance is false the figure waves on the spot; once it is
 * true the figure walks towards the car until it is within boarding reach and counts as aboard.
 * Lows and highs gathered over many frames prove the movement, since a single pose can't.
 */
#include "scenes/PassengerGestures.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kerbside {
namespace {

// Where the waving hand is: the end of the right arm, its 0.62 m hanging down from the shoulder.
Vector3 RightHand(const FigurePose& pose) {
    // The offset is turned with the arm before the shoulder is added: an arm raised half a turn
    // puts the hand 0.62 m above the shoulder.
    auto arm = pose.Parts()[FigurePose::RightArm];
    return arm.position + arm.rotation * Vector3{0, -0.62f, 0};
}

TEST(PassengerGestures, AWaitingPassengerWavesTheHandOverTheHeadToAndFro) {
    PassengerGestures passenger({10, 0, 0});
    const Vector3 car{10, 0, 40};
    float lowest = 1e9f, highest = -1e9f;
    float leftmost = 1e9f, rightmost = -1e9f;
    for (int frame = 0; frame < 60; ++frame) {
        passenger.Advance(1.f / 60.f, car, false);
        Vector3 hand = RightHand(passenger.Pose());
        lowest = std::min(lowest, hand.y);
        highest = std::max(highest, hand.y);
        leftmost = std::min(leftmost, hand.x);
        rightmost = std::max(rightmost, hand.x);
    }
    EXPECT_GT(lowest, FigurePose::kShoulderHeight) << "the hand stays up while waving";
    EXPECT_GT(rightmost - leftmost, 0.1f) << "the hand goes to and fro";
    EXPECT_NEAR(Vector3::Distance(passenger.feet(), {10, 0, 0}), 0.f, 1e-5f)
        << "a waiting passenger stays put";
    EXPECT_FALSE(passenger.aboard());
}

TEST(PassengerGestures, PickedUpThePassengerWalksToTheCarWithLegsSwingingAndGetsIn) {
    PassengerGestures passenger({0, 0, 0});
    const Vector3 car{3, 0, 1.5f};
    const float start = Vector3::Distance(passenger.feet(), car);
    float lowestStride = 1, highestStride = -1;
    int frames = 0;
    // The cap of 600 frames, ten seconds, makes a passenger who never boards fail the assertion
    // below instead of looping for ever.
    for (; frames < 600 && !passenger.aboard(); ++frames) {
        passenger.Advance(1.f / 60.f, car, true);
        if (!passenger.aboard()) {
            FigurePose pose = passenger.Pose();
            lowestStride = std::min(lowestStride, pose.stride);
            highestStride = std::max(highestStride, pose.stride);
            EXPECT_EQ(pose.wave, 0.f) << "walking, not waving";
        }
    }
    ASSERT_TRUE(passenger.aboard());
    // The walk ends at boarding reach, not at the car's centre, so that stretch is taken off the
    // 3.35 m between them.
    const float walked = start - PassengerGestures::kBoardingReach;
    EXPECT_NEAR(frames / 60.f, walked / PassengerGestures::kWalkSpeed, 0.1f)
        << "at a walk, straight to the car";
    EXPECT_NEAR(Vector3::Distance(passenger.feet(), car), PassengerGestures::kBoardingReach, 0.05f);
    EXPECT_LT(lowestStride, -0.3f);
    EXPECT_GT(highestStride, 0.3f);
}

} // namespace
} // namespace kerbside
