/*
 * Checks the raw samples that SoundClips makes, with no audio device involved. Each test builds
 * its own set of clips at one sample rate, looks them up by name with Find, and measures the data
 * directly: the peak, the jump across a loop's ends, or the average level through Rms. Loops have
 * to join end to start and hold their level, while one-shots have to begin and end near zero.
 */
#include "audio/SoundClips.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kerbside {
namespace {

TEST(SoundClipsTest, EveryClipOfTheGameIsMadeAndStaysInRange) {
    SoundClips clips(44100);
    for (const char* name : {"engine", "pickup", "click", "coin", "crash", "scrape", "countdown",
                             "music.menu", "music.snake", "ambience.city"}) {
        SCOPED_TRACE(name);
        const SoundClips::Clip* clip = clips.Find(name);
        // Ends the test here, since the checks below read through the pointer and an unknown name
        // such as "horn" gives null.
        ASSERT_NE(clip, nullptr);
        ASSERT_FALSE(clip->samples.empty());
        float peak = 0;
        for (float s : clip->samples)
            peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.f);
    }
    EXPECT_EQ(clips.Find("horn"), nullptr);
}

TEST(SoundClipsTest, LoopsHaveNoSeam) {
    // The jump from the last sample back to the first is no bigger than a step inside the loop.
    SoundClips clips(48000);
    for (const char* name : {"engine", "music.menu", "music.snake", "ambience.city"}) {
        SCOPED_TRACE(name);
        const std::vector<float>& s = clips.Find(name)->samples;
        float largestStep = 0;
        for (size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
    }
}

// Root mean square of `count` samples starting at `from`. The divisor stays `count` even where the
// clip ends first, so the callers pass windows that fit inside the clip.
float Rms(const std::vector<float>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count && i < s.size(); ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

// Heard over whole seconds: the tunes play on without a gap at a level under the engine's hum, and
// the city's ambience stays quieter still so it never covers the car.
TEST(SoundClipsTest, LoopsKeepTheirLevelsThroughout) {
    SoundClips clips(48000);
    const auto level = [&](const char* name) {
        const std::vector<float>& s = clips.Find(name)->samples;
        float quietest = 1, loudest = 0;
        // Takes whole seconds only: a clip of 2.5 s gives two windows, and its last half second
        // counts only in the level returned.
        for (size_t second = 0; second + 48000 <= s.size(); second += 48000) {
            quietest = std::min(quietest, Rms(s, second, 48000));
            loudest = std::max(loudest, Rms(s, second, 48000));
        }
        EXPECT_GT(quietest, loudest * 0.4f) << name << " has a quiet gap";
        return Rms(s, 0, s.size());
    };
    const float menu = level("music.menu"), snake = level("music.snake"), city = level("ambience.city");
    const std::vector<float>& engine = clips.Find("engine")->samples;
    const float hum = Rms(engine, 0, engine.size());
    // With a hum of 0.2, for example, each tune has to lie between 0.06 and 0.14.
    for (float tune : {menu, snake}) {
        EXPECT_GT(tune, hum * 0.3f);
        EXPECT_LT(tune, hum * 0.7f);
    }
    EXPECT_LT(city, std::min(menu, snake) * 0.6f);
    EXPECT_GT(city, hum * 0.1f);
}

TEST(SoundClipsTest, OneShotsStartAndEndQuietly) {
    SoundClips clips(48000);
    for (const char* name : {"pickup", "click", "coin", "crash", "scrape", "countdown"}) {
        SCOPED_TRACE(name);
        const std::vector<float>& s = clips.Find(name)->samples;
        // A one-shot that began or ended far from zero would be heard as a click.
        EXPECT_LT(std::fabs(s.front()), 0.01f);
        EXPECT_LT(std::fabs(s.back()), 0.01f);
    }
}

} // namespace
} // namespace kerbside
