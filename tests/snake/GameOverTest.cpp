/*
 * Checks how a run is settled, whether by a crash, a time-out or a rollover: the coins paid, the
 * record, the panel's texts and the logged event. Most tests load a scene, set the score by hand
 * and call GameOver directly, while the tilt tests roll a held car and let frames pass. Stored
 * coins and records have to be in place before the scene is loaded, and the score is set after it.
 * With no stored balance the wallet opens at 10 coins, hence the "10 +" in the sums.
 */
#include "SnakeSceneFixture.hpp"

#include <climits>
#include <string>

#include "core/Image.hpp"
#include "core/Quaternion.hpp"
#include "core/Text.hpp"
#include "hub/Controller.hpp"
#include "physics/Collision.hpp"
#include "physics/Rigidbody.hpp"
#include "snake/GameOver.hpp"
#include "snake/RunCountdown.hpp"
#include "snake/SnakeEvents.hpp"
#include "snake/SnakeRun.hpp"
#include "snake/Stick.hpp"

namespace kerbside {
namespace {

class SnakeGameOver : public SnakeSceneFixture {
  protected:
    void Start(int scene = 3) {
        Load(scene);
        Frames(1);
    }
    // The start countdown is kept from running, so the car stays held where the test puts it.
    void StartHeld(int scene = 3) {
        Load(scene);
        // This has to come before the first frame, in which the countdown would already begin. A
        // car that is never released keeps the roll a test gives it.
        Countdown().enabled = false;
        Frames(1);
    }
    // The yaw of -90 keeps the car facing along the track, toward negative x, so only the roll
    // differs between cases.
    void Tilt(float rollDegrees) { Car().transform().SetRotation(Quaternion::Euler(0, -90, rollDegrees)); }
};

TEST_F(SnakeGameOver, PaysScoreTimesTheVariantsRewardOrTwelveOnATimeOut) {
    struct Case {
        int scene;
        bool timeOut;
        int rate;
    };
    // A time-out pays 12 whatever the variant: more than a crash in scene 3, which pays 10, but
    // less than one in scene 7, which pays 18.
    const Case cases[] = {
        {3, false, 10}, {4, false, 10}, {5, false, 13}, {6, false, 15},
        {7, false, 18}, {3, true, 12},  {7, true, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + (c.timeOut ? " time-out" : " crash"));
        // Without this the coins and record of the previous case would carry over, and the balance
        // would not open at 10.
        Store().DeleteAll();
        Start(c.scene);
        Run().score = 10;
        if (c.timeOut)
            Over().TimeOut();
        else
            Over().Finish();

        const int earned = 10 * c.rate;
        EXPECT_EQ(Hub().wallet.coins(), 10 + earned);
        // The store is checked beside the wallet because the payment must be saved when the run
        // ends. In scene 5, 10 x 13 = 130 makes both 140.
        EXPECT_EQ(Store().GetInt("Coin", -1), 10 + earned);
        EXPECT_EQ(Hub().wallet.label->text, std::to_string(10 + earned));
        EXPECT_EQ(Run().scoreText->text, "Очки - 10");
        EXPECT_EQ(Run().earnedCoins->text, "Заработано - " + std::to_string(earned));
        EXPECT_EQ(Run().recordText->text, "Рекорд - 10");
        EXPECT_TRUE(Run().panelGameOver->gameObject().activeSelf());
        EXPECT_EQ(Run().carBody->constraints(), RigidbodyConstraints::FreezeAll);
        EXPECT_FALSE(Run().flagCheck);
        EXPECT_TRUE(Run().stopAllSequences);
        auto over = Events(SnakeEvents::kGameOver.Name());
        // Only the latest event is read, so events left by earlier cases do not matter.
        ASSERT_FALSE(over.empty());
        EXPECT_EQ(StringField(over.back().event, "cause"), c.timeOut ? "timeout" : "crash");
        EXPECT_EQ(IntField(over.back().event, "rate"), c.rate);
        EXPECT_EQ(IntField(over.back().event, "score"), 10);
        EXPECT_EQ(IntField(over.back().event, "coins"), 10 + earned);
        EXPECT_EQ(IntField(over.back().event, "record"), 10);
    }
}

// A run whose clock ran out before the first gate says why it ended; any other end says the run
// is over.
TEST_F(SnakeGameOver, ATimeOutAtNoughtSaysTheCarNeverStarted) {
    // The special title needs both a time-out and a score of 0; each of the other two cases drops
    // one of these conditions.
    const struct {
        bool timeOut;
        int score;
        const char* title;
    } cases[] = {{true, 0, "Не успели стартовать"}, {true, 4, "Заезд окончен"}, {false, 0, "Заезд окончен"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Start(3);
        Run().score = c.score;
        c.timeOut ? Over().TimeOut() : Over().Finish();
        ASSERT_TRUE(Run().overTitle);
        EXPECT_EQ(Run().overTitle->text, c.title);
    }
}

TEST_F(SnakeGameOver, ARunIsSettledOnlyOnce) {
    Start(6);
    Run().score = 3;
    // The first call settles the run at 3 x 15 = 45 coins. The calls after it, and the stick's
    // collision, try each other way to end a run; a second crash payment would bring the wallet to
    // 100 instead of 55.
    Over().Finish();
    Over().Finish();
    Over().TimeOut();
    Collision hit;
    hit.collider = &CarCollider();
    m_engine->FindComponent<Stick>()->OnCollisionEnter(hit);
    Frames(5);

    EXPECT_EQ(Hub().wallet.coins(), 10 + 45);
    EXPECT_EQ(Store().GetInt("Coin", -1), 10 + 45);
    EXPECT_EQ(Run().scoreText->text, "Очки - 3");
    EXPECT_EQ(Run().earnedCoins->text, "Заработано - 45");
    EXPECT_EQ(Events(SnakeEvents::kGameOver.Name()).size(), 1u);
}

TEST_F(SnakeGameOver, TheRecordIsWrittenWhenTheScoreReachesIt) {
    struct Case {
        bool stored;
        int record;
        int score;
        bool written;
        int recordAfter;
    };
    // A score equal to the record is written again, and a first run writes even a 0. Only a score
    // below a stored record leaves it alone.
    const Case cases[] = {
        {false, 0, 0, true, 0},
        {true, 5, 5, true, 5},
        {true, 7, 5, false, 7},
        {true, 3, 5, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("record " + std::to_string(c.record) + (c.stored ? "" : " (none)") + ", score " +
                     std::to_string(c.score));
        m_memoryStore.DeleteAll();
        if (c.stored)
            m_memoryStore.SetInt("Cord", c.record);
        Start();
        // Cleared after loading, so that only writes made by the settlement are looked at.
        m_memoryStore.intWrites.clear();
        Run().score = c.score;
        Over().Finish();
        // The stored value alone could not show this: with record 5 and score 5 it is 5 whether or
        // not a write took place.
        EXPECT_EQ(m_memoryStore.Wrote("Cord", c.score), c.written);
        EXPECT_EQ(m_memoryStore.GetInt("Cord", -1), c.recordAfter);
        EXPECT_EQ(Run().recordText->text, "Рекорд - " + std::to_string(c.recordAfter));
    }
}

TEST_F(SnakeGameOver, TiltCountsOnlyBeyondSixtyDegreesEitherWay) {
    struct Case {
        float roll;
        bool counts;
    };
    // Roll wraps round at 360: 299 is 61 degrees the other way and counts, 300 is exactly 60 and
    // does not, and -61 is the same tilt as 299.
    const Case cases[] = {{0, false},  {60, false}, {61, true},   {90, true},   {180, true},
                          {270, true}, {299, true}, {300, false}, {359, false}, {-61, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("roll " + std::to_string(c.roll));
        StartHeld();
        Tilt(c.roll);
        // Half a second of tilt, well short of the two that end a run, so flagCheck must still
        // hold.
        Frames(30);
        EXPECT_NEAR(Over().accumulatedRollTime(), c.counts ? 0.5f : 0.f, 1e-4f);
        EXPECT_TRUE(Run().flagCheck);
    }
}

TEST_F(SnakeGameOver, TiltTimeAddsUpOverTheRunAndEndsItPastTwoSeconds) {
    StartHeld(5);
    Run().score = 2;
    Tilt(90);
    Frames(90); // 1.5 s on its side
    Tilt(0);
    Frames(30); // upright again: the time is kept
    EXPECT_NEAR(Over().accumulatedRollTime(), 1.5f, 1e-4f);
    Tilt(270);
    // 90 + 27 tilted frames make 117, three short of two seconds.
    Frames(27); // 1.95 s in all
    EXPECT_TRUE(Run().flagCheck);
    Frames(9); // 2.1 s in all
    EXPECT_FALSE(Run().flagCheck);
    // The limit is crossed around the 120th tilted frame, so about 6 of the last 9 frames count
    // afresh, some 0.1 s.
    EXPECT_LT(Over().accumulatedRollTime(), 0.2f) << "started over when it ended the run";
    auto over = Events(SnakeEvents::kGameOver.Name());
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(StringField(over[0].event, "cause"), "rollover");
    // A rollover pays the variant's own rate, as a crash does: 2 x 13 = 26.
    EXPECT_EQ(IntField(over[0].event, "rate"), 13);
    EXPECT_EQ(Hub().wallet.coins(), 10 + 26);

    // Lying on, it keeps counting, but the run is over.
    Frames(200);
    // Those 200 frames are over three seconds on its side, enough to pass the limit again, yet no
    // second settlement may follow.
    EXPECT_EQ(Events(SnakeEvents::kGameOver.Name()).size(), 1u);
    EXPECT_EQ(Hub().wallet.coins(), 10 + 26);
}

TEST_F(SnakeGameOver, EarningsAreWorkedOutInSixtyFourBitsAndKeptInRange) {
    struct Case {
        int score;
        int rate;
        int earned;
    };
    // INT_MAX / 18 is 119304647, and times 18 that is 2147483646, one below the largest int. One
    // more point would give 2147483664, so the result is held at INT_MAX.
    const Case cases[] = {
        {0, 18, 0},
        {10, 12, 120},
        {INT_MAX / 18, 18, (INT_MAX / 18) * 18},
        {INT_MAX / 18 + 1, 18, INT_MAX},
        {INT_MAX, 18, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.score) + " x " + std::to_string(c.rate));
        EXPECT_EQ(GameOver::Earnings(c.score, c.rate), c.earned);
    }
}

TEST_F(SnakeGameOver, CoinsStopAtTheLargestBalanceInsteadOfWrapping) {
    struct Case {
        int coinsBefore;
        int score;
        int earnedShown;
    };
    // Earnings and balance are capped separately. In the first case only 5 of the 180 coins fit in
    // the wallet, but the panel still shows 180; in the second the earnings themselves reach the
    // cap.
    const Case cases[] = {
        {INT_MAX - 5, 10, 180},
        {1000, INT_MAX / 2, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("coins " + std::to_string(c.coinsBefore) + ", score " + std::to_string(c.score));
        Store().DeleteAll();
        // Stored before the scene is loaded, so that the wallet opens with this balance.
        Store().SetInt("Coin", c.coinsBefore);
        Start(7);
        Run().score = c.score;
        Over().Finish();
        EXPECT_EQ(Hub().wallet.coins(), INT_MAX);
        EXPECT_EQ(Store().GetInt("Coin", 0), INT_MAX);
        EXPECT_EQ(Run().earnedCoins->text, "Заработано - " + std::to_string(c.earnedShown));
    }
}

} // namespace
} // namespace kerbside
