/*
 * Writes sound card lists to a temporary folder and checks which audio drivers
 * AudioDrivers::Allowed names for each.
 */
#include "audio/AudioDrivers.hpp"

#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace kerbside {
namespace {

TEST(AudioDriversTest, WithoutASoundCardOnlyTheSoundServersAreTried) {
    struct Case {
        const char* name;
        const char* cardList; // nullptr: no list at all (no sound support in the kernel)
        bool playerChose;
        const char* allowed;
    };
    // The last row lacks a list just as the third does, so only the player's choice accounts for
    // the different answer.
    const Case cases[] = {
        {"a card", " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n", false, ""},
        {"no card", "--- no soundcards ---\n", false, "pipewire,pulseaudio"},
        {"no list", nullptr, false, "pipewire,pulseaudio"},
        {"an empty list", "", false, "pipewire,pulseaudio"},
        {"the player chose a driver", nullptr, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto list = dir / "cards";
        // For nullptr the file is never created, unlike the empty list. The stream is a temporary,
        // so the text is written out before Allowed reads it.
        if (c.cardList)
            std::ofstream(list) << c.cardList;
        EXPECT_EQ(AudioDrivers::Allowed(list, c.playerChose), c.allowed);
    }
}

} // namespace
} // namespace kerbside
