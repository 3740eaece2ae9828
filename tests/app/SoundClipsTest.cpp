/*
 * Checks the built-in sound clips directly on their samples, without a mixer or a device. Clips
 * are made for a given sample rate and looked up by name; the tests measure their peak, the join
 * of the loop and the level at both ends.
 */
#include "app/window/SoundClips.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kerbside {
namespace {

TEST(SoundClipsTest, EveryClipOfTheGameIsMadeAndStaysInRange) {
    SoundClips clips(44100);
    for (const char* name : {"engine", "pickup", "click", "coin", "crash", "countdown"}) {
        SCOPED_TRACE(name);
        const SoundClips::Clip* clip = clips.Find(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_FALSE(clip->samples.empty());
        float peak = 0;
        for (float s : clip->samples)
            peak = std::max(peak, std::fabs(s));
        // The lower bound catches a clip that has samples but is practically silent; the upper one
        // is full scale.
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.f);
    }
    EXPECT_EQ(clips.Find("horn"), nullptr);
}

TEST(SoundClipsTest, EngineLoopHasNoSeam) {
    // The jump from the last sample back to the first is no bigger than a step inside the loop.
    SoundClips clips(48000);
    const std::vector<float>& s = clips.Find("engine")->samples;
    float largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
}

TEST(SoundClipsTest, OneShotsStartAndEndQuietly) {
    SoundClips clips(48000);
    for (const char* name : {"pickup", "click", "coin", "crash", "countdown"}) {
        SCOPED_TRACE(name);
        const std::vector<float>& s = clips.Find(name)->samples;
        // A one-shot that began or stopped away from zero would be heard as a click.
        EXPECT_LT(std::fabs(s.front()), 0.01f);
        EXPECT_LT(std::fabs(s.back()), 0.01f);
    }
}

} // namespace
} // namespace kerbside
