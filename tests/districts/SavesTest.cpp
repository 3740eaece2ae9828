/*
 * Checks how a start of the city rebuilds its state from stored integers: coins, the advert
 * switch, the start count and the opened districts. Most tests put keys into the store, call
 * StartCity and then read the hub's tables and widgets and the district stops. Places of opened
 * districts are appended behind the base places in two parallel tables, positions and rotations,
 * so the helpers compare slices at computed offsets. The last tests call Saves directly, to append
 * places and to wipe the store.
 */
#include "districts/Saves.hpp"
#include "districts/DistrictEvents.hpp"

#include "core/Mathf.hpp"
#include "districts/DistrictTables.hpp"
#include "hub/CityButtons.hpp"
#include "places/PassengerPlaceTables.hpp"
#include "support/CityProgressFixture.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace kerbside {
namespace {

// Number of places before any district is opened, and so also the index at which the first opened
// district begins.
constexpr int kBasePlaces = 66;

// Gives the tests slice comparisons against the source tables, so a test names only a district and
// its first index.
class SavesTest : public CityProgressFixture {
  protected:
    Saves& saves() const { return *districts.saves; }

    // The places of district `d` sit at [from, from + size) of the hub's tables.
    void ExpectDistrictAt(int d, int from) const {
        SCOPED_TRACE("district " + std::to_string(d));
        const auto& positions = DistrictTables::Positions(d);
        const auto& rotations = DistrictTables::Rotations(d);
        // A failed ASSERT returns from this helper only, not from the calling test; here it stops
        // the loop from indexing past the end of the hub's positions. The loop also relies on the
        // rotation tables being as long as the position tables.
        ASSERT_LE(from + static_cast<int>(positions.size()), Places());
        for (size_t k = 0; k < positions.size(); ++k) {
            EXPECT_EQ(hub().passengerPositions[from + k], positions[k]) << "entry " << k;
            EXPECT_EQ(hub().passengerRotations[from + k], rotations[k]) << "entry " << k;
        }
    }

    // Compares positions only; the size check comes first because the loop indexes the hub's table
    // directly.
    void ExpectBaseFirst() const {
        const auto base = PassengerPlaceTables::Positions();
        ASSERT_GE(Places(), kBasePlaces);
        for (int i = 0; i < kBasePlaces; ++i)
            EXPECT_EQ(hub().passengerPositions[i], base[i]) << "base entry " << i;
    }
};

TEST_F(SavesTest, FirstStartHasTenCoinsAdvertsOnThePanelAndNoDistrict) {
    StartCity();
    EXPECT_EQ(hub().wallet.coins(), 10);
    EXPECT_EQ(hub().wallet.label->text, "10");
    EXPECT_TRUE(hub().advertsOn);
    // The default of -1 cannot be mistaken for a count, so a key that was not written would fail
    // here.
    EXPECT_EQ(store.GetInt("textSchet", -1), 1);
    EXPECT_TRUE(Shown(hub().cityButtons->panelWithText));
    EXPECT_EQ(Places(), kBasePlaces);
    EXPECT_EQ(hub().passengerRotations.size(), hub().passengerPositions.size());
    for (const auto& stop : districts.stops) {
        SCOPED_TRACE("district " + std::to_string(stop.district));
        // A Ref tests true while its object exists, which is a separate question from whether the
        // object is shown.
        EXPECT_TRUE(stop.trigger && stop.barrier && stop.signs);
        EXPECT_TRUE(Shown(stop.barrier));
    }
    EXPECT_FALSE(Shown(hub().ball));
    EXPECT_FALSE(Shown(hub().resetBallButton));
    EXPECT_FALSE(Shown(hub().spoiler));
    EXPECT_TRUE(districts.fencing);
    ASSERT_TRUE(Last(DistrictEvents::kInfoPanel.Name()));
    EXPECT_EQ(std::get<bool>(*Last(DistrictEvents::kInfoPanel.Name())->Find("shown")), true);
}

TEST_F(SavesTest, TheInformationPanelGoesFromTheThirdStartOn) {
    struct Case {
        int start;
        bool panelKept;
    };
    // Each pass starts the city again over the same store, so the count climbs from 1 to 4. The
    // panel survives counts 1 and 2 and is gone from 3 on.
    for (Case c : {Case{1, true}, Case{2, true}, Case{3, false}, Case{4, false}}) {
        SCOPED_TRACE("start " + std::to_string(c.start));
        // Without this, Last could find the panel event of the previous start.
        events.clear();
        StartCity();
        EXPECT_EQ(store.GetInt("textSchet", -1), c.start);
        EXPECT_EQ(static_cast<bool>(hub().cityButtons->panelWithText), c.panelKept);
        ASSERT_TRUE(Last(DistrictEvents::kInfoPanel.Name()));
        EXPECT_EQ(std::get<bool>(*Last(DistrictEvents::kInfoPanel.Name())->Find("shown")), c.panelKept);
    }
}

TEST_F(SavesTest, CityButtonsOnlyHidesThePanelWhileSavesDestroysIt) {
    StartCity();
    // This Ref outlives the two closings and tells them apart: a hidden panel still tests true, a
    // destroyed one tests false.
    Ref<Image> panel = hub().cityButtons->panelWithText;
    hub().cityButtons->CloseInformationText();
    RunFor(kFrame);
    EXPECT_TRUE(panel);
    EXPECT_FALSE(Shown(panel));
    saves().CloseInformationText();
    RunFor(kFrame);
    EXPECT_FALSE(panel);
}

TEST_F(SavesTest, AdvertsAreOffOnlyWhenInterstitialsIsExactlyOne) {
    struct Case {
        int stored;
        bool advertsOn;
    };
    // The values 2 and -1 keep the adverts on, so the rule is equality with 1 and not merely a
    // value other than zero.
    for (Case c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{-1, true}}) {
        SCOPED_TRACE("Reclam = " + std::to_string(c.stored));
        store.SetInt("Reclam", c.stored);
        StartCity();
        EXPECT_EQ(hub().advertsOn, c.advertsOn);
    }
}

TEST_F(SavesTest, CoinsComeFromTheStore) {
    store.SetInt("Coin", 4321);
    StartCity();
    EXPECT_EQ(hub().wallet.coins(), 4321);
    EXPECT_EQ(hub().wallet.label->text, "4321");
}

TEST_F(SavesTest, RestartOpensBoughtDistrictsInTableOrderWhateverTheBuyingOrder) {
    // The third district's key is written before the first one's, so an order taken from the
    // writes would fail the offsets below.
    for (const char* key : {"nearSkyScrapers", "rayonThird", "rayonFirst", "rayonMOST"})
        store.SetInt(key, 1);
    StartCity();
    ExpectBaseFirst();
    // The four districts bring 54, 24, 11 and 18 places, 173 with the base. They begin at 66, 120,
    // 144 and 155, each where the one before it ends.
    EXPECT_EQ(Places(), kBasePlaces + 54 + 24 + 11 + 18);
    ExpectDistrictAt(1, kBasePlaces);
    ExpectDistrictAt(3, kBasePlaces + 54);
    ExpectDistrictAt(5, kBasePlaces + 54 + 24);
    ExpectDistrictAt(8, kBasePlaces + 54 + 24 + 11);
    EXPECT_EQ(saves().rayonFirst, 1);
    EXPECT_EQ(saves().rayonSecond, 0);
}

TEST_F(SavesTest, AllDistrictsOpenGive228PlacesInTheOrderBaseOneTwoThreeFiveSixEight) {
    // Seven keys are set but only six districts bring places; the one with the ball adds none and
    // is left out of the loop below.
    for (const char* key : {"rayonSCYSCRAPERS", "rayonWithBall", "nearSkyScrapers", "rayonSecond",
                            "rayonMOST", "rayonThird", "rayonFirst"})
        store.SetInt(key, 1);
    StartCity();
    EXPECT_EQ(Places(), 228);
    EXPECT_EQ(hub().passengerRotations.size(), 228u);
    ExpectBaseFirst();
    // Moves on by the size of each district: they start at 66, 120, 170, 194, 205 and 210, and the
    // last one ends at 228.
    int from = kBasePlaces;
    for (int d : {1, 2, 3, 5, 6, 8}) {
        ExpectDistrictAt(d, from);
        from += static_cast<int>(DistrictTables::Positions(d).size());
    }
    for (const auto& stop : districts.stops) {
        SCOPED_TRACE("district " + std::to_string(stop.district));
        EXPECT_FALSE(stop.trigger);
        EXPECT_FALSE(stop.barrier);
        EXPECT_FALSE(stop.signs);
    }
    EXPECT_FALSE(districts.fencing);
    EXPECT_TRUE(Shown(hub().spoiler));
    EXPECT_TRUE(Shown(hub().ball));
    EXPECT_TRUE(Shown(hub().resetBallButton));
}

TEST_F(SavesTest, TheBallDistrictOpensWithoutPlaces) {
    store.SetInt("rayonWithBall", 1);
    StartCity();
    EXPECT_EQ(Places(), kBasePlaces);
    EXPECT_TRUE(Shown(hub().ball));
    EXPECT_TRUE(Shown(hub().resetBallButton));
    // The ball belongs to district 4: its barrier is gone while that of district 1, whose flag was
    // not set, still stands.
    EXPECT_FALSE(Stop(4).barrier);
    EXPECT_TRUE(Stop(1).barrier);
}

TEST_F(SavesTest, AFlagOtherThanOneLeavesTheDistrictClosed) {
    // Only a stored 1 opens a district. Other values are not corrected either: the field in Saves
    // holds the number just as it was stored.
    for (int flag : {0, 2, -1, INT_MAX}) {
        SCOPED_TRACE("flag " + std::to_string(flag));
        store.SetInt("rayonFirst", flag);
        store.SetInt("rayonSCYSCRAPERS", flag);
        StartCity();
        EXPECT_EQ(Places(), kBasePlaces);
        EXPECT_TRUE(Shown(Stop(1).barrier));
        EXPECT_TRUE(districts.fencing);
        EXPECT_FALSE(Shown(hub().spoiler));
        EXPECT_EQ(saves().rayonFirst, flag);
    }
}

TEST_F(SavesTest, AStartCountAtTheLargestIntStaysThereAndTheStoredFlagsAreLeftAsTheyAre) {
    // Adding one to INT_MAX would overflow a signed int, which is undefined, so the count has to
    // stop there. It still counts as past the second start, so the panel is removed.
    store.SetInt("textSchet", INT_MAX);
    store.SetInt("rayonSecond", 7);
    StartCity();
    EXPECT_EQ(store.GetInt("textSchet", 0), INT_MAX);
    EXPECT_FALSE(hub().cityButtons->panelWithText);
    EXPECT_EQ(store.GetInt("rayonSecond", 0), 7);
}

TEST_F(SavesTest, ConcatenationKeepsOldPlacesAndAppendsInTableOrder) {
    StartCity();
    // Small tables replace the real ones so that indices are easy to follow: two old entries stay
    // at 0 and 1, and the three new ones land at 2 to 4.
    hub().passengerPositions = {{1, 0, 1}, {2, 0, 2}};
    hub().passengerRotations = {{-90, 0, 0}, {-90, 90, 0}};
    std::vector<Vector3> add = {{7, 0, 7}, {8, 0, 8}, {9, 0, 9}};
    std::vector<Vector3> addRotations = {{-90, 180, 0}, {-90, 0, 0}, {-90, -90, 0}};
    saves().Concatenation(add, addRotations);
    ASSERT_EQ(Places(), 5);
    EXPECT_EQ(hub().passengerPositions[1], (Vector3{2, 0, 2}));
    EXPECT_EQ(hub().passengerPositions[2], add[0]);
    EXPECT_EQ(hub().passengerRotations[4], addRotations[2]);
    // The scratch fields keep what the append worked from.
    EXPECT_EQ(saves().savedPassengerPositions.size(), 2u);
    EXPECT_EQ(saves().positionOfNewStrets, add);
}

TEST_F(SavesTest, ConcatenationWithAShortRotationTableNeverReadsPastItsEnd) {
    StartCity();
    // Both pairs of tables are one rotation short. The old rotations are padded with a zero vector
    // before the append, so the new rotation lands at index 2 beside its own position; index 3 is
    // padded in the same way. Without the first padding, every later rotation would belong to the
    // wrong place.
    hub().passengerPositions = {{1, 0, 1}, {2, 0, 2}};
    hub().passengerRotations = {{-90, 0, 0}};
    saves().Concatenation({{7, 0, 7}, {8, 0, 8}}, {{-90, 180, 0}});
    ASSERT_EQ(Places(), 4);
    ASSERT_EQ(hub().passengerRotations.size(), 4u);
    EXPECT_EQ(hub().passengerRotations[1], Vector3{});
    EXPECT_EQ(hub().passengerRotations[2], (Vector3{-90, 180, 0}));
    EXPECT_EQ(hub().passengerRotations[3], Vector3{});
}

TEST_F(SavesTest, DeleteSettingsStoreRemovesEveryKey) {
    store.SetInt("Coin", 999);
    store.SetInt("rayonFirst", 1);
    StartCity();
    // The start itself wrote textSchet, so its absence shows that the wipe also covers keys this
    // test did not set.
    saves().DeleteSettingsStore();
    EXPECT_FALSE(store.HasKey("Coin"));
    EXPECT_FALSE(store.HasKey("rayonFirst"));
    EXPECT_FALSE(store.HasKey("textSchet"));
}

} // namespace
} // namespace kerbside
