/*
 * Tests how the operator's JSON file becomes the current settings shared by the whole process.
 * Tests write small files into a temporary directory, load them and read the result back through
 * OperatorSettings::Current. A good file sets what it names and leaves the rest empty. A bad one
 * makes Load return false with an error that names the path and the reason, and the settings in
 * force stay as they were.
 */
#include "services/OperatorSettings.hpp"
#include "scenes/GameScenes.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace kerbside {
namespace {

class OperatorSettingsTest : public testing::Test {
  protected:
    // The current settings outlive a test, so they are put back to the defaults for the next one.
    void TearDown() override { OperatorSettings::Reset(); }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before the path is returned.
        std::ofstream(path) << text;
        return path;
    }
    TempDir dir;
};

TEST_F(OperatorSettingsTest, TheDefaultsHaveNoIdentifiers) {
    const OperatorSettings& s = OperatorSettings::Current();
    EXPECT_TRUE(s.interstitialApplicationId.empty());
    EXPECT_TRUE(s.interstitialAdvertUnitId.empty());
    EXPECT_TRUE(s.rewardedVideoGameId.empty());
    EXPECT_TRUE(s.privacyPolicyUrl.empty());
}

TEST_F(OperatorSettingsTest, AFileSetsEveryIdentifier) {
    std::string error;
    ASSERT_TRUE(OperatorSettings::Load(Write("ok.json", R"({"interstitialApplicationId": "a~1",
        "interstitialAdvertUnitId": "a/2", "rewardedVideoGameId": "3", "privacyPolicyUrl": "https://p.example/x"})"),
                                       error))
        << error;
    const OperatorSettings& s = OperatorSettings::Current();
    EXPECT_EQ(s.interstitialApplicationId, "a~1");
    EXPECT_EQ(s.interstitialAdvertUnitId, "a/2");
    EXPECT_EQ(s.rewardedVideoGameId, "3");
    EXPECT_EQ(s.privacyPolicyUrl, "https://p.example/x");
}

TEST_F(OperatorSettingsTest, ShopPricesAreShownOnlyForTheItemsGiven) {
    std::string error;
    ASSERT_TRUE(OperatorSettings::Load(
        Write("prices.json", R"({"shopPrices": {"coinPack1": "99 руб.", "noAds": "149 руб."}})"), error))
        << error;
    const OperatorSettings& s = OperatorSettings::Current();
    EXPECT_EQ(s.ShopPrice("coinPack1"), "99 руб.");
    EXPECT_EQ(s.ShopPrice("noAds"), "149 руб.");
    // An item without a price is an ordinary case and gives an empty text, not an error.
    EXPECT_EQ(s.ShopPrice("coinPack2"), "") << "not given: shown without a price";
    // Prices belong to the settings as a whole, so a reset drops them too.
    OperatorSettings::Reset();
    EXPECT_EQ(OperatorSettings::Current().ShopPrice("coinPack1"), "");
}

TEST_F(OperatorSettingsTest, TheShippedSampleIsValidAndObviouslyFake) {
    std::string error;
    // Reads the sample from the game's own path, so a change that breaks the shipped file fails
    // here.
    ASSERT_TRUE(OperatorSettings::Load(GameScenes::DefaultOperatorSettingsPath(), error)) << error;
    const OperatorSettings& s = OperatorSettings::Current();
    EXPECT_NE(s.interstitialApplicationId.find("0000000000000000~0000000000"), std::string::npos);
    EXPECT_NE(s.interstitialAdvertUnitId.find("0000000000000000/0000000000"), std::string::npos);
    EXPECT_EQ(s.rewardedVideoGameId, "0000000");
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // "begins with" test.
    EXPECT_EQ(s.privacyPolicyUrl.rfind("https://", 0), 0u);
}

TEST_F(OperatorSettingsTest, BadFilesAreRefusedWithAClearErrorAndChangeNothing) {
    OperatorSettings kept;
    kept.privacyPolicyUrl = "https://kept.example";
    // A recognisable value is put in force first; each case then checks that a refused file has
    // not replaced or cleared it.
    OperatorSettings::SetCurrent(kept);
    struct Case {
        const char* name;
        const char* text; // nullptr: the file does not exist
        const char* says;
    };
    // The cases go from the file to its contents: unreadable, not parsable, wrong outer type,
    // wrong value type, unknown name. The number 1e999 is too large for a double and is reported
    // as a parse error, before its type matters. "privacyPolicyURL" differs from the real key only
    // in case, so names must match exactly.
    for (Case c :
         {Case{"missing.json", nullptr, "cannot read"},
          Case{"broken.json", "{\"privacyPolicyUrl\": ", "not valid JSON"},
          Case{"overflow.json", R"({"rewardedVideoGameId": 1e999})", "not valid JSON"},
          Case{"list.json", "[1, 2]", "expected an object"},
          Case{"number.json", R"({"rewardedVideoGameId": 1234567})",
               "\"rewardedVideoGameId\" must be a string"},
          Case{"typo.json", R"({"privacyPolicyURL": "https://x.example"})",
               "unknown setting \"privacyPolicyURL\""},
          Case{"prices.json", R"({"shopPrices": ["99"]})", "\"shopPrices\" must be an object"},
          Case{"item.json", R"({"shopPrices": {"coinPack4": "9"}})", "unknown shop item \"coinPack4\""},
          Case{"price.json", R"({"shopPrices": {"noAds": 149}})",
               "the price of \"noAds\" must be a string"}}) {
        SCOPED_TRACE(c.name);
        // For the missing file only the path is built and nothing is written.
        std::string path = c.text ? Write(c.name, c.text) : (dir / c.name).string();
        std::string error;
        EXPECT_FALSE(OperatorSettings::Load(path, error));
        // The operator must be able to tell from the message which file is meant.
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(OperatorSettings::Current().privacyPolicyUrl, "https://kept.example");
    }
}

TEST_F(OperatorSettingsTest, MissingKeysStayEmpty) {
    std::string error;
    // Only one key is given: no single setting is required for a file to be accepted.
    ASSERT_TRUE(
        OperatorSettings::Load(Write("partial.json", R"({"privacyPolicyUrl": "https://p.example"})"), error));
    EXPECT_TRUE(OperatorSettings::Current().interstitialApplicationId.empty());
    EXPECT_EQ(OperatorSettings::Current().privacyPolicyUrl, "https://p.example");
}

// An address that the browser would refuse at the click is refused when the file is read, so the
// operator finds out at start.
TEST_F(OperatorSettingsTest, APrivacyAddressThatCouldNotBeOpenedIsRefusedAtLoad) {
    // Covers other schemes, shell characters, spaces and control characters, and a scheme with
    // nothing after it.
    for (const char* address :
         {"http://p.example/privacy", "file:///etc/passwd", "javascript:alert(1)", "",
          "https://p.example/$(reboot)", "https://p.example/`reboot`", "https://p.example/a b",
          "https://p.example/\nsecond", "https://p.example/\t", "https://p.example/\x1b[2J", "https://"}) {
        SCOPED_TRACE(address);
        // Building the text with the JSON library escapes the line break, tab and escape
        // character. The file is therefore valid JSON, and the refusal comes from the address
        // check and not from the parser.
        nlohmann::json settings = {{"privacyPolicyUrl", address}};
        const std::string path = Write("address.json", settings.dump());
        std::string error;
        EXPECT_FALSE(OperatorSettings::Load(path, error));
        EXPECT_NE(error.find("\"privacyPolicyUrl\" must be an https:// address"), std::string::npos) << error;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        // Nothing was set before the load, so a refused address must not show up here.
        EXPECT_TRUE(OperatorSettings::Current().privacyPolicyUrl.empty());
    }
}

// Neither a FIFO (which would block for ever) nor a device or a huge file (which would be read
// without end) is read.
TEST_F(OperatorSettingsTest, OnlyASmallRegularFileIsRead) {
    const std::string fifo = (dir / "fifo.json").string();
    // The owner may read and write the FIFO, so it is refused for its type and not for its
    // permissions. With no writer, opening it in the usual way would hang the test instead of
    // failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The filler alone is 1 << 20 = 1048576 bytes, exactly 1 MiB; the 42 bytes of JSON around it
    // take the file just over the limit. The content is otherwise well formed, so only its size
    // can be the reason.
    const std::string huge =
        Write("huge.json", "{\"privacyPolicyUrl\": \"https://p.example/" + std::string(1 << 20, 'x') + "\"}");
    struct Case {
        std::string path;
        const char* says;
    };
    // A directory gets the same answer as the FIFO and the device, so the test is for a regular
    // file and not for a list of special kinds.
    for (const Case& c : {Case{fifo, "not a regular file"}, Case{"/dev/zero", "not a regular file"},
                          Case{dir.Path().string(), "not a regular file"}, Case{huge, "larger than 1 MiB"}}) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(OperatorSettings::Load(c.path, error));
        // Compared as a whole, unlike the searches above, so the wording, the quoted path and the
        // reason in brackets are all fixed.
        EXPECT_EQ(error, "cannot read the operator settings file '" + c.path + "' (" + c.says + ")");
    }
}

} // namespace
} // namespace kerbside
