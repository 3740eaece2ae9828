/*
 * Checks that the control type picked in the pause menu is written to a settings file and read
 * back by both the car and the chooser after a simulated restart. The file-backed store is
 * installed as the global SettingsStore, and each restart closes and reopens the same file.
 */
#include "car/PlayerCar.hpp"
#include "core/Dropdown.hpp"
#include "hub/Controller.hpp"
#include "services/SqliteSettingsStore.hpp"
#include "support/CityProgressFixture.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace kerbside {
namespace {

// The control type chosen in the pause menu, kept in the real settings file across closing and
// opening the game.
class ControlTypeRestartTest : public CityProgressFixture {
  protected:
    void SetUp() override {
        CityProgressFixture::SetUp();
        OpenFile();
    }
    // The store is uninstalled before it is destroyed, so the global pointer never refers to a
    // dead object.
    void TearDown() override {
        CityProgressFixture::TearDown();
        SettingsStore::Install(nullptr);
        file.reset();
    }
    void OpenFile() {
        file = std::make_unique<SqliteSettingsStore>(dir / "s.sqlite3");
        SettingsStore::Install(file.get());
    }
    // Destroying the old store before opening the path again means later reads must come from the
    // file, not from values held in memory.
    void ReopenFile() {
        SettingsStore::Install(nullptr);
        file.reset();
        OpenFile();
    }
    PlayerCar& Car() { return *carParts.car; }
    Dropdown& Chooser() { return *hub().selectMobileType; }

    TempDir dir;
    std::unique_ptr<SqliteSettingsStore> file;
};

TEST_F(ControlTypeRestartTest, TheChosenTypeIsBackAfterARestartInTheCarAndTheChooser) {
    StartCity();
    ASSERT_EQ(Car().controlType(), MobileControlType::Buttons) << "a first run starts with the buttons";
    for (MobileControlType type : {MobileControlType::SteeringWheel, MobileControlType::Tilt}) {
        SCOPED_TRACE(static_cast<int>(type));
        hub().Pause(); // the chooser is in the pause menu, once the curtain is down
        RunFor(1);
        ASSERT_TRUE(Chooser().isActiveAndEnabled());
        Chooser().Choose(static_cast<int>(type));
        RestartProcess([this] { ReopenFile(); });
        EXPECT_EQ(Car().controlType(), type);
        EXPECT_EQ(Chooser().value, static_cast<int>(type));
        // The default of -1 tells a missing key apart from a stored 0.
        EXPECT_EQ(file->GetInt(PlayerCar::kControlTypeKey, -1), static_cast<int>(type));
    }
}

TEST_F(ControlTypeRestartTest, AStoredValueOutOfRangeKeepsTheButtons) {
    // -1 and 3 lie just outside the two ends of the valid range.
    for (int stored : {-1, 3, 1000}) {
        SCOPED_TRACE(stored);
        file->SetInt(PlayerCar::kControlTypeKey, stored);
        RestartProcess([this] { ReopenFile(); });
        EXPECT_EQ(Car().controlType(), MobileControlType::Buttons);
        EXPECT_EQ(Chooser().value, 0);
    }
}

} // namespace
} // namespace kerbside
