#include "SnakeSceneFixture.hpp"

#include <climits>
#include <memory>
#include <string>

#include "ads/LocalInterstitialService.hpp"
#include "core/AdvertCard.hpp"
#include "core/Button.hpp"
#include "core/Text.hpp"
#include "hub/Controller.hpp"
#include "physics/Rigidbody.hpp"
#include "scenes/GameScenes.hpp"
#include "services/OperatorSettings.hpp"
#include "services/SqliteSettingsStore.hpp"
#include "snake/GameOver.hpp"
#include "snake/RunCountdown.hpp"
#include "snake/SnakeEvents.hpp"
#include "snake/SnakeRun.hpp"
#include "support/TempDir.hpp"

namespace kerbside {
namespace {

// The interval's first count comes one second after the start frame (frame 1), then one a second.
constexpr long long kFirstCountFrame = 61;

class SnakeAdvertInterval : public SnakeSceneFixture {};

TEST_F(SnakeAdvertInterval, CountsASecondAtATimeAndMarksAnAdvertDueOnReachingSixtyEight) {
    struct Case {
        int stored; // -1: nothing stored
        long long frame;
        int forInter; // -1: not written
        int due;
    };
    // From a stored 66, the count at frame 61 gives 67 and the one at frame 121 reaches 68, which
    // is written as 0 with the advert due. At frame 181 the count is 1 again and the advert is
    // still due. A stored INT_MAX must also end at 0 with an advert due, not wrap round to a
    // negative number.
    const Case cases[] = {
        {-1, kFirstCountFrame - 1, -1, 0},  {-1, kFirstCountFrame, 1, 0},
        {10, kFirstCountFrame + 60, 12, 0}, {66, kFirstCountFrame, 67, 0},
        {67, kFirstCountFrame - 1, 67, 0},  {67, kFirstCountFrame, 0, 1},
        {66, kFirstCountFrame + 60, 0, 1},  {66, kFirstCountFrame + 120, 1, 1},
        {INT_MAX, kFirstCountFrame, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", frame " + std::to_string(c.frame));
        m_memoryStore.DeleteAll();
        if (c.stored >= 0)
            m_memoryStore.SetInt("ForInter", c.stored);
        Load(3);
        // The engine's frame number runs on from case to case, so the frames in the table are
        // added to the number at this load.
        const long long start = frame();
        RunToFrame(start + c.frame);
        if (c.forInter < 0)
            EXPECT_FALSE(m_memoryStore.HasKey("ForInter"));
        else
            EXPECT_EQ(m_memoryStore.GetInt("ForInter", -1), c.forInter);
        EXPECT_EQ(m_memoryStore.GetInt("canShowIntervalRec", 0), c.due);
        EXPECT_EQ(m_ads.shows, 0) << "a due advert waits for the next start";
    }
}

TEST_F(SnakeAdvertInterval, SixtyEightSecondsAreCountedAcrossRestartsAndTheAdvertComesAtTheNextStart) {
    TempDir dir;
    const auto path = dir / "settings.sqlite3";
    {
        SqliteSettingsStore disk(path);
        ASSERT_TRUE(disk.IsSaving());
        UseStore(disk);
        Load(3);
        const long long start = frame();
        RunToFrame(start + 1 + 40 * 60); // 40 seconds of play
        EXPECT_EQ(disk.GetInt("ForInter", -1), 40);

        Run().RestartRun(3);
        Frames(1); // the same scene comes back at the end of this frame
        const long long restart = frame();
        RunToFrame(restart + 1 + 27 * 60 - 1);
        EXPECT_EQ(disk.GetInt("ForInter", -1), 66);
        RunToFrame(restart + 1 + 27 * 60);
        EXPECT_EQ(disk.GetInt("ForInter", -1), 67);
        EXPECT_EQ(disk.GetInt("canShowIntervalRec", 0), 0);
        RunToFrame(restart + 1 + 28 * 60);
        EXPECT_EQ(disk.GetInt("ForInter", -1), 0);
        EXPECT_EQ(disk.GetInt("canShowIntervalRec", 0), 1);
        EXPECT_EQ(m_ads.shows, 0);
        m_engine->LoadSceneNow(0);
        UseStore(m_memoryStore);
    }
    {
        // The application starts again: the due advert is read from the file.
        SqliteSettingsStore disk(path);
        EXPECT_EQ(disk.GetInt("ForInter", -1), 0);
        ASSERT_EQ(disk.GetInt("canShowIntervalRec", 0), 1);
        UseStore(disk);
        Load(5);
        Frames(1);
        EXPECT_EQ(m_ads.shows, 1);
        EXPECT_EQ(disk.GetInt("canShowIntervalRec", -1), 0);
        Frames(60 * 3);
        EXPECT_EQ(m_ads.shows, 1) << "one advert per start";
        m_engine->LoadSceneNow(0);
        UseStore(m_memoryStore);
    }
    SqliteSettingsStore reopened(path);
    EXPECT_EQ(reopened.GetInt("canShowIntervalRec", -1), 0);
}

TEST_F(SnakeAdvertInterval, AdvertsSwitchedOffStopTheIntervalAndTheDueAdvert) {
    struct Case {
        int interstitials;
        bool advertsOn;
    };
    const Case cases[] = {{0, true}, {2, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Reclam = " + std::to_string(c.interstitials));
        m_memoryStore.DeleteAll();
        m_ads.shows = 0;
        m_memoryStore.SetInt("Reclam", c.interstitials);
        m_memoryStore.SetInt("canShowIntervalRec", 1);
        m_memoryStore.SetInt("ForInter", 5);
        Load(3);
        Frames(1);
        EXPECT_EQ(Hub().advertsOn, c.advertsOn);
        EXPECT_EQ(m_ads.shows, c.advertsOn ? 1 : 0);
        EXPECT_EQ(m_memoryStore.GetInt("canShowIntervalRec", -1), c.advertsOn ? 0 : 1);
        Frames(5 * 60);
        EXPECT_EQ(m_memoryStore.GetInt("ForInter", -1), c.advertsOn ? 10 : 5);
        EXPECT_EQ(Run().runningSequenceCount(), c.advertsOn ? 1 : 0);
    }
}

// The game's own advert service loads an advert in about a second of the game's clock, after the
// scene has started: the advert due at the start is shown once it has loaded, while the car waits
// at the start. Shown or not - it may not load within the two seconds of the start countdown - it
// is no longer due once those are over, so the next start asks for nothing.
TEST_F(SnakeAdvertInterval, TheDueAdvertIsShownIfItLoadsInTimeAndIsNoLongerDueEitherWay) {
    struct Case {
        const char* name;
        double loadSeconds;
        bool failLoads;
        bool shown;
    };
    const Case cases[] = {
        {"loads in a second", 1.0, false, true},
        {"loads after the start countdown", 2.5, false, false},
        {"never loads", 1.0, true, false},
    };
    std::string error;
    ASSERT_TRUE(OperatorSettings::Load(GameScenes::DefaultOperatorSettingsPath(), error)) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalInterstitialService adverts;
        adverts.loadSeconds = c.loadSeconds;
        adverts.failLoads = c.failLoads;
        InterstitialService::Install(&adverts);
        AdvertCard::Clear();
        m_memoryStore.DeleteAll();
        m_memoryStore.SetInt("canShowIntervalRec", 1);

        Load(3);
        Frames(1);
        EXPECT_EQ(adverts.timesShown(), 0) << "nothing has loaded in the first frame";
        EXPECT_EQ(m_memoryStore.GetInt("canShowIntervalRec", -1), 1) << "still waiting for it to load";
        bool seen = false, frozenWhenShown = false;
        for (int i = 0; i < 4 * 60; ++i) {
            Frames(1);
            if (AdvertCard::showing() && !seen) {
                seen = true;
                frozenWhenShown = Run().carBody->constraints() == RigidbodyConstraints::FreezeAll;
                AdvertCard::Advance(AdvertCard::current().closableAfter);
                ASSERT_TRUE(AdvertCard::Close());
            }
        }
        EXPECT_EQ(adverts.timesShown(), c.shown ? 1 : 0);
        EXPECT_EQ(frozenWhenShown, c.shown) << "shown while the car waits at the start";
        EXPECT_EQ(m_memoryStore.GetInt("canShowIntervalRec", -1), 0);

        // The next start, with an advert that loads in time, has none due.
        adverts.loadSeconds = 1.0;
        adverts.failLoads = false;
        Load(3);
        Frames(3 * 60);
        EXPECT_EQ(adverts.timesShown(), c.shown ? 1 : 0);
        EXPECT_EQ(m_memoryStore.GetInt("canShowIntervalRec", -1), 0);
        m_engine->LoadSceneNow(0);
        AdvertCard::Clear();
        InterstitialService::Install(&m_ads);
    }
    OperatorSettings::Reset();
}

// "Заново" after a run in which the interval came round. The start countdown runs from the start,
// "2" at once: with no advert loading the car goes two seconds after the start, as on every start.
// An advert that loads meanwhile holds the count where it stands while it is on screen, and the
// rest of the count follows once it has closed.
TEST_F(SnakeAdvertInterval, TheStartCountdownGoesOnAndOnlyAnAdvertOnScreenHoldsIt) {
    struct Case {
        const char* name;
        bool failLoads;
        bool shown;
    };
    const Case cases[] = {{"an advert loads", false, true}, {"no advert loads", true, false}};
    std::string error;
    ASSERT_TRUE(OperatorSettings::Load(GameScenes::DefaultOperatorSettingsPath(), error)) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalInterstitialService adverts;
        adverts.loadSeconds = 1.0;
        adverts.failLoads = c.failLoads;
        InterstitialService::Install(&adverts);
        AdvertCard::Clear();
        m_memoryStore.DeleteAll();
        Load(3);
        Frames(1);
        Over().Finish();
        m_memoryStore.SetInt("canShowIntervalRec", 1);
        SceneObject* restart = m_engine->Find("RestartButton");
        ASSERT_TRUE(restart);
        ASSERT_TRUE(restart->GetComponent<Button>()->Press());
        Frames(2); // the scene comes back at the end of the first, and starts in the second
        const std::size_t releasesBefore = Events(SnakeEvents::kRelease.Name()).size();
        const long long start = Events(SnakeEvents::kStart.Name()).back().frame;

        Text& count = *Countdown().countOfTime;
        EXPECT_EQ(count.text, "2");
        long long shownFrames = 0;
        std::string countWhenShown;
        for (int i = 0; i < 7 * 60; ++i) {
            if (AdvertCard::showing()) {
                if (shownFrames++ == 0)
                    countWhenShown = count.text;
                EXPECT_EQ(count.text, countWhenShown) << "the count waits behind the advert";
                EXPECT_EQ(Run().carBody->constraints(), RigidbodyConstraints::FreezeAll);
                if (shownFrames == 2 * 60) {
                    AdvertCard::Advance(AdvertCard::current().closableAfter);
                    ASSERT_TRUE(AdvertCard::Close());
                }
            }
            Frames(1);
        }
        EXPECT_EQ(adverts.timesShown(), c.shown ? 1 : 0);
        EXPECT_EQ(m_memoryStore.GetInt("canShowIntervalRec", -1), 0);
        const auto released = Events(SnakeEvents::kRelease.Name());
        ASSERT_EQ(released.size(), releasesBefore + 1);
        if (c.shown) {
            EXPECT_TRUE(countWhenShown == "2" || countWhenShown == "1") << "it loads within the count";
            EXPECT_NEAR(static_cast<double>(released.back().frame - start), 120 + shownFrames, 2)
                << "the count's two seconds, and the advert's time on screen";
        } else {
            EXPECT_EQ(released.back().frame - start, 120) << "two seconds after the start";
        }
        m_engine->LoadSceneNow(0);
        AdvertCard::Clear();
        InterstitialService::Install(&m_ads);
    }
    OperatorSettings::Reset();
}

TEST_F(SnakeAdvertInterval, NothingIsShownAtTheStartWhenNoAdvertIsDue) {
    Load(4);
    Frames(1);
    EXPECT_EQ(m_ads.shows, 0);
    // Looks at what was written, not at the value: without a due advert the start must not even
    // store a 0.
    EXPECT_FALSE(m_memoryStore.Wrote("canShowIntervalRec", 0));
}

TEST_F(SnakeAdvertInterval, TheCoinBalanceStartsFromTheStoreOrTen) {
    Load(3);
    Frames(1);
    EXPECT_EQ(Hub().wallet.coins(), 10);
    EXPECT_EQ(Hub().wallet.label->text, "10");
    m_memoryStore.SetInt("Coin", 345);
    Load(3);
    Frames(1);
    EXPECT_EQ(Hub().wallet.coins(), 345);
    EXPECT_EQ(Hub().wallet.label->text, "345");
}

} // namespace
} // namespace kerbside
