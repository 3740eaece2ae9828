/*
 * Plays the city against a real SQLite settings file, then simulates closing the game and checks
 * what comes back. Each test changes progress through the fixture's helpers and hands ReopenFile
 * to RestartProcess, so the store object is replaced along with the running game. What is read
 * afterwards can therefore only come from the file or from start values. The settings store is
 * installed by raw pointer, so the fixture must keep it alive while it is installed.
 */
#include "core/AdvertCard.hpp"
#include "districts/DistrictTables.hpp"
#include "hub/CityButtons.hpp"
#include "services/SqliteSettingsStore.hpp"
#include "support/CityProgressFixture.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace kerbside {
namespace {

// Progress through the real settings file: everything the game wrote is there again when the
// game is closed and opened, in a fresh engine reading the file anew.
class ProgressRestartTest : public CityProgressFixture {
  protected:
    void SetUp() override {
        CityProgressFixture::SetUp();
        OpenFile();
    }

    void TearDown() override {
        // The base teardown runs while the installed store still exists; only then is the store
        // destroyed.
        CityProgressFixture::TearDown();
        file.reset();
    }

    void OpenFile() {
        file = std::make_unique<SqliteSettingsStore>(dir / "s.sqlite3");
        SettingsStore::Install(file.get());
    }

    void ReopenFile() {
        // Uninstalling first keeps the global pointer from dangling, and the old store is gone
        // before a new one opens the same path.
        SettingsStore::Install(nullptr);
        file.reset();
        OpenFile();
    }

    TempDir dir;
    std::unique_ptr<SqliteSettingsStore> file;
};

TEST_F(ProgressRestartTest, DistrictsCoinsPowerAndStartsSurviveClosingTheGame) {
    StartCity();
    Buy(4);
    LeaveStop();
    Buy(2);
    LeaveStop();
    // Zero differs from the 10 coins of a first start, so finding zero after the restart proves
    // the balance was read back.
    ASSERT_EQ(hub().wallet.coins(), 0);
    hub().drivenDistance = 1000;
    Frame();
    ASSERT_EQ(power->forSwitch, 1);
    const float topSpeed = carParts.car->maxspeed;

    RestartProcess([this] { ReopenFile(); });
    EXPECT_EQ(hub().wallet.coins(), 0);
    // District 2 adds 50 places to the 66 base ones and district 4 adds none, so the first place
    // of district 2 sits at index 66.
    EXPECT_EQ(Places(), 66 + 50);
    EXPECT_EQ(hub().passengerPositions[66], DistrictTables::Positions(2)[0]);
    EXPECT_TRUE(Shown(hub().ball));
    EXPECT_TRUE(Shown(hub().resetBallButton));
    EXPECT_FALSE(Stop(2).trigger);
    EXPECT_FALSE(Stop(4).trigger);
    EXPECT_TRUE(Stop(1).trigger);
    EXPECT_EQ(power->forSwitch, 1);
    EXPECT_EQ(power->needMetres, 3000.f);
    EXPECT_EQ(carParts.car->maxspeed, topSpeed);
    // The metres driven start again from zero although the power step earned with them is kept.
    EXPECT_EQ(hub().drivenDistance, 0.f);
    EXPECT_EQ(file->GetInt("textSchet", 0), 2);
    EXPECT_TRUE(Shown(hub().cityButtons->panelWithText));

    RestartProcess([this] { ReopenFile(); });
    EXPECT_EQ(file->GetInt("textSchet", 0), 3);
    EXPECT_FALSE(hub().cityButtons->panelWithText);
}

TEST_F(ProgressRestartTest, AFinishedVideosCoinsAreOnDiskAtOnce) {
    StartCity();
    hub().trip.lengthMetres = 300;
    RunFor(video.loadSeconds + 0.1);
    hub().cityButtons->OfferRewardedVideo();
    Press(hub().cityButtons->showVideo);
    RunUntil([] { return !AdvertCard::showing(); }, 10);
    // The 10 starting coins plus 240 for the video, with the trip length set to 300, make the 250
    // expected after the restart.
    ASSERT_EQ(hub().wallet.coins(), 10 + 240);
    RestartProcess([this] { ReopenFile(); });
    EXPECT_EQ(hub().wallet.coins(), 250);
}

} // namespace
} // namespace kerbside
