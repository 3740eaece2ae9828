/*
 * Checks the choice of music, ambience, one-off sounds and gamepad rumble for a frame, without
 * playing anything. Choose takes the scene, a running count of button presses, the car's hit if
 * there was one, a delivery count and the frame's length, and returns a Frame to inspect. A
 * GameSounds object remembers earlier frames, so the table tests make a new one for each row while
 * the last two keep one object on purpose.
 */
#include "app/GameSounds.hpp"
#include "hub/SceneNumbers.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kerbside {
namespace {

CarHit Hit(float closing, float sliding = 0) {
    CarHit hit;
    hit.closingSpeed = closing;
    hit.slidingSpeed = sliding;
    return hit;
}

TEST(GameSoundsTest, EachSceneHasItsTuneOrItsAmbience) {
    struct Case {
        int scene;
        const char* music;
        const char* ambience;
    };
    const Case cases[] = {
        {SceneNumbers::kMenu, "music.menu", ""},
        {SceneNumbers::kCity, "", "ambience.city"},
        {SceneNumbers::kCityWithTraffic, "", "ambience.city"},
        {SceneNumbers::kFirstSnake, "music.snake", ""},
        {SceneNumbers::kLastSnake, "music.snake", ""},
        {SceneNumbers::kLastSnake + 1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        GameSounds sounds;
        // No press, hit or delivery goes in, so the frame may hold nothing but the scene's own
        // track.
        GameSounds::Frame frame = sounds.Choose(c.scene, 0, std::nullopt, 0, 1 / 60.f);
        EXPECT_EQ(frame.music, c.music);
        EXPECT_EQ(frame.ambience, c.ambience);
        EXPECT_TRUE(frame.cues.empty());
        EXPECT_FALSE(frame.rumble);
    }
}

// A touch is silent, a knock is a crash as loud as it was hard, sliding along a wall is a scrape.
TEST(GameSoundsTest, KnocksSoundByTheirSpeed) {
    struct Case {
        const char* what;
        CarHit hit;
        const char* clip;
        float volume;
        bool rumble;
    };
    // The rows close in on the thresholds: closing at 1 is silent and at 1.5 a crash, sliding at 2
    // is silent and at 3 a scrape. Volume stops at 1 however fast the hit.
    const Case cases[] = {
        {"a touch", Hit(1.f), nullptr, 0, false},
        {"a slow slide", Hit(0.5f, 2.f), nullptr, 0, false},
        {"a knock", Hit(1.5f), "crash", 0.3f, true},
        {"a hard crash", Hit(9.75f), "crash", 0.65f, true},
        {"the hardest", Hit(40.f), "crash", 1.f, true},
        {"a scrape", Hit(1.f, 3.f), "scrape", 0.25f, false},
        {"a fast scrape", Hit(1.f, 30.f), "scrape", 1.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each row, or the crash of the row before could silence this one as the
        // same knock.
        GameSounds sounds;
        GameSounds::Frame frame = sounds.Choose(SceneNumbers::kCity, 0, c.hit, 0, 1 / 60.f);
        if (!c.clip) {
            EXPECT_TRUE(frame.cues.empty());
        } else {
            ASSERT_EQ(frame.cues.size(), 1u);
            EXPECT_EQ(frame.cues[0].clip, c.clip);
            EXPECT_NEAR(frame.cues[0].volume, c.volume, 0.01f);
        }
        EXPECT_EQ(frame.rumble.has_value(), c.rumble);
    }
}

TEST(GameSoundsTest, HarderCrashShakesThePadHarderAndLonger) {
    auto soft = GameSounds::RumbleForHit(Hit(2.f)), hard = GameSounds::RumbleForHit(Hit(15.f));
    ASSERT_TRUE(soft && hard);
    EXPECT_GT(hard->strength, soft->strength);
    EXPECT_GT(hard->seconds, soft->seconds);
    EXPECT_FALSE(GameSounds::RumbleForHit(Hit(1.f, 20.f))) << "a scrape does not shake";
}

TEST(GameSoundsTest, OneKnockReportedOverSeveralFramesSoundsOnce) {
    GameSounds sounds;
    int crashes = 0;
    const float frame = 1 / 60.f;
    for (int i = 0; i < 10; ++i) // a sixth of a second of contact
        crashes += static_cast<int>(sounds.Choose(SceneNumbers::kCity, 0, Hit(8.f), 0, frame).cues.size());
    EXPECT_EQ(crashes, 1);
    // Ten frames without contact, a sixth of a second, end the first knock, so the next hit counts
    // as a new one.
    for (int i = 0; i < 10; ++i)
        sounds.Choose(SceneNumbers::kCity, 0, std::nullopt, 0, frame);
    EXPECT_EQ(sounds.Choose(SceneNumbers::kCity, 0, Hit(8.f), 0, frame).cues.size(), 1u) << "a new knock";
}

TEST(GameSoundsTest, ButtonPressClicksAndDeliveryJinglesAndShakes) {
    GameSounds sounds;
    // The count is a running total: the first call only sets the starting point at 5, the step
    // from 5 to 7 clicks once, and a second 7 is no change.
    EXPECT_TRUE(sounds.Choose(SceneNumbers::kMenu, 5, std::nullopt, 0, 0.f).cues.empty())
        << "presses before the first frame";
    GameSounds::Frame pressed = sounds.Choose(SceneNumbers::kMenu, 7, std::nullopt, 0, 0.f);
    ASSERT_EQ(pressed.cues.size(), 1u) << "two presses in a frame are one click";
    EXPECT_EQ(pressed.cues[0].clip, "click");
    EXPECT_TRUE(sounds.Choose(SceneNumbers::kMenu, 7, std::nullopt, 0, 0.f).cues.empty());

    // Presses stay at 7 here, so the one cue can come only from the delivery.
    GameSounds::Frame delivered = sounds.Choose(SceneNumbers::kCity, 7, std::nullopt, 1, 0.f);
    ASSERT_EQ(delivered.cues.size(), 1u);
    EXPECT_EQ(delivered.cues[0].clip, "coin");
    ASSERT_TRUE(delivered.rumble);
    EXPECT_GT(delivered.rumble->strength, 0);
}

} // namespace
} // namespace kerbside
