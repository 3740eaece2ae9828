/*
 * Steps scene 3 to chosen frames and checks the timeline of a run: the held start, the release,
 * the stay time that drops once a second, and the start lines that sink away. Frame numbers count
 * from the start of the scene, so within a test they are asked for in rising order. Labels, body
 * constraints and logged events are read at the same frame, which ties what the player sees to the
 * state behind it.
 */
#include "SnakeSceneFixture.hpp"

#include <string>

#include "core/Text.hpp"
#include "physics/Rigidbody.hpp"
#include "snake/GameOver.hpp"
#include "snake/RunCountdown.hpp"
#include "snake/SnakeEvents.hpp"
#include "snake/SnakeRun.hpp"

namespace kerbside {
namespace {

const std::string kStay = "Осталось времени - ";

// The scene starts in frame 1, so "2" shows from then on; each wait of a second ends on the
// 60th frame after it began.
constexpr long long kStartFrame = 1;
// Two waits of 60 frames after frame 1 give frame 121.
constexpr long long kReleaseFrame = kStartFrame + 120;

class SnakeCountdown : public SnakeSceneFixture {
  protected:
    void SetUp() override {
        SnakeSceneFixture::SetUp();
        Load(3);
    }
    // This and CarFree compare the whole constraint value, so a partly frozen body makes both
    // false. That is why the first test checks both.
    bool CarFrozen() { return Run().carBody->constraints() == RigidbodyConstraints::FreezeAll; }
    bool CarFree() { return Run().carBody->constraints() == RigidbodyConstraints::None; }
    Text& CountLabel() { return *Countdown().countOfTime; }
    Text& StayLabel() { return *Run().stayTimeText; }
};

TEST_F(SnakeCountdown, ShowsTwoThenOneAndLetsTheCarGoTwoSecondsAfterTheStart) {
    struct Case {
        long long frame;
        const char* count;
        bool frozen;
        bool stayShown;
        std::string stay;
    };
    // The frames sit on either side of each change: 60 still shows "2", 61 shows "1", 120 still
    // shows "1". The stay time has already gone from 9 to 8 when its label first appears at frame
    // 121.
    const Case cases[] = {
        {kStartFrame, "2", true, false, kStay + "9"},      {kStartFrame + 59, "2", true, false, kStay + "9"},
        {kStartFrame + 60, "1", true, false, kStay + "9"}, {kReleaseFrame - 1, "1", true, false, kStay + "9"},
        {kReleaseFrame, "0", false, true, kStay + "8"},
    };
    for (const Case& c : cases) {
        RunToFrame(c.frame);
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        EXPECT_EQ(CountLabel().text, c.count);
        EXPECT_EQ(CarFrozen(), c.frozen);
        EXPECT_EQ(CarFree(), !c.frozen);
        EXPECT_EQ(CountLabel().gameObject().activeSelf(), c.frozen);
        EXPECT_EQ(StayLabel().gameObject().activeSelf(), c.stayShown);
        EXPECT_EQ(StayLabel().text, c.stay);
    }
    auto released = Events(SnakeEvents::kRelease.Name());
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].frame, kReleaseFrame);
    EXPECT_EQ(IntField(released[0].event, "stay_time"), 8);
}

TEST_F(SnakeCountdown, StayTimeDropsEverySecondAndTimesOutEightSecondsAfterTheRelease) {
    struct Case {
        long long frame;
        int stayTime;
        bool running;
    };
    // The release counts as 8, and each further 60 frames take one off: 8 - 7 = 1 after 420
    // frames, 0 after 480, which is frame 601.
    const Case cases[] = {
        {kReleaseFrame + 59, 8, true},         {kReleaseFrame + 60, 7, true},
        {kReleaseFrame + 7 * 60 - 1, 2, true}, {kReleaseFrame + 7 * 60, 1, true},
        {kReleaseFrame + 8 * 60 - 1, 1, true}, {kReleaseFrame + 8 * 60, 0, false},
    };
    for (const Case& c : cases) {
        RunToFrame(c.frame);
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        EXPECT_EQ(Run().stayTime, c.stayTime);
        EXPECT_EQ(StayLabel().text, kStay + std::to_string(c.stayTime));
        // The run ends in the same frame the time reaches 0, with no extra second at nought.
        EXPECT_EQ(Run().flagCheck, c.running);
    }
    auto over = Events(SnakeEvents::kGameOver.Name());
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(over[0].frame, kReleaseFrame + 8 * 60);
    EXPECT_EQ(StringField(over[0].event, "cause"), "timeout");
    EXPECT_EQ(IntField(over[0].event, "score"), 0);
    EXPECT_EQ(IntField(over[0].event, "rate"), 12);
    EXPECT_EQ(IntField(over[0].event, "coins"), 10);
    // A score of 0 at rate 12 earns nothing, so the opening 10 coins remain. The -1 default tells
    // a stored 0 from a missing entry.
    EXPECT_EQ(Store().GetInt("Coin", -1), 10);
    EXPECT_TRUE(Store().HasKey("Cord"));
    EXPECT_EQ(Store().GetInt("Cord", -1), 0);
    // The time-out ended the countdown by itself: nothing more is counted.
    RunToFrame(kReleaseFrame + 10 * 60);
    EXPECT_EQ(Run().stayTime, 0);
}

TEST_F(SnakeCountdown, AfterACrashTheRemainingTimeDropsOnceMoreAndTheStartLinesStop) {
    RunToFrame(kReleaseFrame + 30);
    // The crash falls in the middle of a one-second wait. That wait still runs out at 60 frames
    // after the release and takes 8 to 7, and no other follows.
    Over().Finish();
    Ref<SceneObject> lines = Countdown().redAndGreenLines;
    ASSERT_TRUE(lines);

    RunToFrame(kReleaseFrame + 59);
    EXPECT_EQ(Run().stayTime, 8);
    RunToFrame(kReleaseFrame + 60);
    EXPECT_EQ(Run().stayTime, 7);
    EXPECT_EQ(StayLabel().text, kStay + "7");
    ASSERT_TRUE(lines);
    // Being above -10 shows that the lines stopped on the way down and were not destroyed. The
    // later comparison with this height shows they stay put.
    const float stoppedAt = lines->transform().position().y;
    EXPECT_GT(stoppedAt, -10.f);

    RunToFrame(kReleaseFrame + 5 * 60);
    EXPECT_EQ(Run().stayTime, 7);
    EXPECT_EQ(StayLabel().text, kStay + "7");
    EXPECT_EQ(Countdown().runningSequenceCount(), 0);
    ASSERT_TRUE(lines);
    EXPECT_FLOAT_EQ(lines->transform().position().y, stoppedAt);
}

TEST_F(SnakeCountdown, StartLinesSinkAtFiveMetresASecondAndGoAtTenMetresDown) {
    RunToFrame(kReleaseFrame - 1);
    // Taken while the lines still exist; the handle turns false once they are destroyed, which the
    // last check relies on.
    Ref<SceneObject> lines = Countdown().redAndGreenLines;
    ASSERT_TRUE(lines);
    EXPECT_FLOAT_EQ(lines->transform().position().y, 0.f);

    // The first step falls in the release frame itself, so this is the 60th: 60 steps of 5/60 m
    // make 5 m.
    RunToFrame(kReleaseFrame + 59);
    ASSERT_TRUE(lines);
    EXPECT_NEAR(lines->transform().position().y, -5.f, 0.01f);

    // Two seconds of sinking take it to -10, where it is destroyed.
    RunToFrame(kReleaseFrame + 117);
    // After 118 steps the lines are about 9.83 m down. The 120th step would reach 10 m, and
    // checking at the 122nd leaves room for rounding.
    ASSERT_TRUE(lines);
    EXPECT_GT(lines->transform().position().y, -10.f);
    RunToFrame(kReleaseFrame + 121);
    EXPECT_FALSE(lines);
}

} // namespace
} // namespace kerbside
