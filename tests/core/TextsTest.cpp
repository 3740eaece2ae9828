#include "core/lang/Texts.hpp"

#include "core/lang/EnglishTexts.hpp"
#include "core/lang/RussianTexts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace kerbside {
namespace {

const Language kBoth[] = {Language::Russian, Language::English};

std::set<std::string> IdsOf(Language language) {
    const std::vector<std::string> ids = Texts::Ids(language);
    return {ids.begin(), ids.end()};
}

// The {n} slots a text is filled in at.
std::set<std::string> Slots(const std::string& text) {
    std::set<std::string> slots;
    for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1))
        if (at + 2 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9' && text[at + 2] == '}')
            slots.insert(text.substr(at, 3));
    return slots;
}

// Keeps the language a test switches to from leaking into the next test.
class TextsTest : public testing::Test {
  protected:
    void TearDown() override { Texts::SetLanguage(Language::Russian); }
};

TEST_F(TextsTest, EveryIdIsInBothTablesAndNeitherHasOneTheOtherLacks) {
    const std::set<std::string> russian = IdsOf(Language::Russian), english = IdsOf(Language::English);
    for (const std::string& id : russian)
        EXPECT_TRUE(english.count(id)) << id << " has no English text";
    for (const std::string& id : english)
        EXPECT_TRUE(russian.count(id)) << id << " has no Russian text";
    EXPECT_GT(russian.size(), 100u) << "the tables hold the game's texts";
}

// A table that names an id twice would keep only the first, silently.
TEST_F(TextsTest, NoTableNamesAnIdTwice) {
    for (const auto* entries : {&RussianTexts::Entries(), &EnglishTexts::Entries()}) {
        std::set<std::string> seen;
        for (const TextEntry& e : *entries)
            EXPECT_TRUE(seen.insert(e.id).second) << e.id << " twice";
    }
}

TEST_F(TextsTest, BothLanguagesFillTheSameSlots) {
    for (const std::string& id : Texts::Ids(Language::Russian)) {
        const std::string* english = Texts::Find(Language::English, id);
        ASSERT_NE(english, nullptr) << id;
        EXPECT_EQ(Slots(*Texts::Find(Language::Russian, id)), Slots(*english)) << id;
    }
}

// Changing language looks a shown text up by what it says, so two ids that read the same in one
// language must read the same in the other too, or a label could turn into the wrong words.
TEST_F(TextsTest, TextsThatReadAlikeInOneLanguageReadAlikeInTheOther) {
    for (Language from : kBoth) {
        const Language to = from == Language::Russian ? Language::English : Language::Russian;
        std::map<std::string, std::string> told; // text in `from` → text in `to`
        for (const std::string& id : Texts::Ids(from)) {
            auto [it, fresh] = told.emplace(*Texts::Find(from, id), *Texts::Find(to, id));
            EXPECT_TRUE(fresh || it->second == *Texts::Find(to, id))
                << "\"" << it->first << "\" reads both \"" << it->second << "\" and \""
                << *Texts::Find(to, id) << "\" (" << id << ")";
        }
    }
}

TEST_F(TextsTest, TheRussianTableKeepsTheGamesOwnWords) {
    Texts::SetLanguage(Language::Russian);
    EXPECT_EQ(Texts::Format("common.earned", {"120"}), "Заработано - 120");
    EXPECT_EQ(Texts::Get("snake.timeLeftPrefix"), "Осталось времени - ");
    EXPECT_EQ(Texts::Get("snake.recordPrefix"), "Рекорд - ");
    EXPECT_EQ(Texts::Get("common.earnedPrefix"), "Заработано - ");
}

TEST_F(TextsTest, TheCurrentLanguageAnswers) {
    Texts::SetLanguage(Language::English);
    EXPECT_EQ(Texts::Get("menu.play"), "Play");
    EXPECT_EQ(Texts::Format("hud.toPassenger", {"35"}), "To the passenger: 35 m");
    Texts::SetLanguage(Language::Russian);
    EXPECT_EQ(Texts::Get("menu.play"), "Играть");
    EXPECT_EQ(Texts::Format("hud.toPassenger", {"35"}), "До пассажира: 35 м");
}

TEST_F(TextsTest, AnUnknownIdReadsAsItselfAndIsListed) {
    EXPECT_EQ(Texts::Get("menu.noSuchButton"), "menu.noSuchButton");
    const std::vector<std::string> missing = Texts::MissingIds();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "menu.noSuchButton"), missing.end());
}

TEST_F(TextsTest, AShownTextIsToldInTheOtherLanguageAndBack) {
    struct Case {
        std::string russian, english;
    };
    Texts::SetLanguage(Language::Russian);
    const std::string line = Texts::Format("menu.snakeLine", {Texts::Get("snake.low.about"), "12"});
    const std::string confirm = Texts::Format("shop.confirm", {Texts::Get("shop.noAds"), "99 руб."});
    const Case cases[] = {
        {"Играть", "Play"},
        {"Назад", "Back"},
        {line, "Low suspension: the car bounces · 12 coins a point"},
        // The price is the operator's, in no table: it stays as it is.
        {confirm, "Buy “No adverts” for 99 руб.?"},
        // Counters their owners write in place: the words told, the number kept.
        {"Очки - 12", "Points - 12"},
        {"Осталось времени - 9", "Time left - 9"},
        {"Очки - двенадцать", "Очки - двенадцать"},
        {"12345", "12345"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.russian);
        const std::string english = Texts::Translate(c.russian, Language::Russian, Language::English);
        EXPECT_EQ(english, c.english);
        EXPECT_EQ(Texts::Translate(english, Language::English, Language::Russian), c.russian);
    }
}

// However many texts a long game has made, a label made lately can still be told.
TEST_F(TextsTest, ALabelMadeLatelyIsToldAfterAnyNumberMadeBefore) {
    Texts::SetLanguage(Language::Russian);
    for (int i = 0; i < 5000; ++i)
        Texts::Format("common.earned", {std::to_string(i)});
    const std::string label = Texts::Format("settings.startCamera", {Texts::Get("settings.camera.inside")});
    for (int i = 0; i < 300; ++i)
        Texts::Format("ads.closeIn", {std::to_string(i)});
    EXPECT_EQ(Texts::Translate(label, Language::Russian, Language::English), "Starting camera: inside");
}

} // namespace
} // namespace kerbside
