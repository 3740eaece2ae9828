#include "core/lang/Texts.hpp"

#include "core/lang/EnglishTexts.hpp"
#include "core/lang/RussianTexts.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

namespace kerbside {
namespace {

struct Table {
    std::vector<std::string> ids;
    // Looked up by a view of the id, so that asking for a text makes no string.
    std::map<std::string, std::string, std::less<>> textOf;
    // The id a shown text came from; texts shared by several ids mean the same in every table.
    std::unordered_map<std::string, std::string> idOf;
};

Table MakeTable(const std::vector<TextEntry>& entries) {
    Table table;
    for (const TextEntry& e : entries) {
        if (table.textOf.emplace(e.id, e.text).second)
            table.ids.emplace_back(e.id);
        table.idOf.emplace(e.text, e.id);
    }
    return table;
}

const Table& TableOf(Language language) {
    static const std::array<Table, kLanguageCount> tables = {MakeTable(RussianTexts::Entries()),
                                                             MakeTable(EnglishTexts::Entries())};
    const auto i = static_cast<std::size_t>(language);
    return tables[i < tables.size() ? i : 0];
}

// Texts made by Format, so that a label showing one can be told in another language. Kept in two
// generations of a few hundred: when the newer fills up it becomes the older and the oldest go, so
// the labels made lately are always known however long the game runs.
struct MadeText {
    std::string id;
    std::vector<std::string> parts;
    Language language;
};

class MadeTexts {
  public:
    static constexpr std::size_t kGeneration = 512;

    void Remember(const std::string& text, MadeText made) {
        if (m_newer.size() >= kGeneration) {
            m_older = std::move(m_newer);
            m_newer.clear();
        }
        m_newer.insert_or_assign(text, std::move(made));
    }
    const MadeText* Find(const std::string& text) const {
        for (const auto* generation : {&m_newer, &m_older})
            if (auto it = generation->find(text); it != generation->end())
                return &it->second;
        return nullptr;
    }

  private:
    std::unordered_map<std::string, MadeText> m_newer, m_older;
};

MadeTexts& Remembered() {
    static MadeTexts made;
    return made;
}

std::map<std::string, std::string, std::less<>>& Missing() {
    static std::map<std::string, std::string, std::less<>> missing;
    return missing;
}

Language& CurrentLanguage() {
    static Language language = Language::Russian;
    return language;
}

// Appends `pattern` to `out` with {1}, {2}, … replaced by `parts` (a slot with no part stays empty).
template <class Parts> void AppendFilled(std::string& out, std::string_view pattern, const Parts& parts) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool slot = pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '1' &&
                          pattern[i + 1] <= '9' && pattern[i + 2] == '}';
        if (!slot) {
            out += pattern[i];
            continue;
        }
        const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
        if (n < parts.size())
            out += *(parts.begin() + static_cast<std::ptrdiff_t>(n));
        i += 2;
    }
}

std::string Fill(const std::string& pattern, const std::vector<std::string>& parts) {
    std::string out;
    out.reserve(pattern.size() + 16);
    AppendFilled(out, pattern, parts);
    return out;
}

bool IsNumber(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const std::string& TextIn(Language language, std::string_view id);

// A counter written as a table's text and a number ("Очки - 12"), which its owner rewrites in place
// instead of formatting it: the words are told, the number kept.
std::string TranslateCounter(const std::string& shown, Language from, Language to) {
    const Table& source = TableOf(from);
    for (const std::string& id : source.ids) {
        const std::string& words = source.textOf.find(id)->second;
        if (words.size() < shown.size() && shown.compare(0, words.size(), words) == 0 &&
            IsNumber(std::string_view(shown).substr(words.size())))
            return TextIn(to, id) + shown.substr(words.size());
    }
    return shown;
}

const std::string& TextIn(Language language, std::string_view id) {
    if (const std::string* text = Texts::Find(language, id))
        return *text;
    auto& missing = Missing();
    auto it = missing.find(id);
    if (it == missing.end())
        it = missing.emplace(std::string(id), std::string(id)).first;
    return it->second;
}

} // namespace

Language Texts::language() {
    return CurrentLanguage();
}

void Texts::SetLanguage(Language language) {
    const auto i = static_cast<int>(language);
    CurrentLanguage() = i >= 0 && i < kLanguageCount ? language : Language::Russian;
}

const std::string& Texts::Get(std::string_view id) {
    return TextIn(CurrentLanguage(), id);
}

std::string Texts::Format(std::string_view id, std::initializer_list<std::string> parts) {
    std::vector<std::string> kept(parts);
    std::string out = Fill(Get(id), kept);
    Remembered().Remember(out, {std::string(id), std::move(kept), CurrentLanguage()});
    return out;
}

std::string Texts::Formatted(std::string_view id, std::initializer_list<std::string> parts) {
    return Fill(Get(id), std::vector<std::string>(parts));
}

void Texts::AppendFormatted(std::string& out, std::string_view id,
                            std::initializer_list<std::string_view> parts) {
    AppendFilled(out, Get(id), parts);
}

std::string Texts::Translate(const std::string& shown, Language from, Language to) {
    if (from == to || shown.empty())
        return shown;
    const Table& source = TableOf(from);
    if (auto it = source.idOf.find(shown); it != source.idOf.end())
        return TextIn(to, it->second);
    const MadeText* made = Remembered().Find(shown);
    if (!made || made->language != from)
        return TranslateCounter(shown, from, to);
    MadeText changed{made->id, {}, to};
    for (const std::string& part : made->parts)
        changed.parts.push_back(Translate(part, from, to));
    std::string out = Fill(TextIn(to, changed.id), changed.parts);
    // Kept too, so that the label can be told back when the player changes their mind.
    Remembered().Remember(out, std::move(changed));
    return out;
}

std::vector<std::string> Texts::Ids(Language language) {
    return TableOf(language).ids;
}

const std::string* Texts::Find(Language language, std::string_view id) {
    const Table& table = TableOf(language);
    auto it = table.textOf.find(id);
    return it == table.textOf.end() ? nullptr : &it->second;
}

std::vector<std::string> Texts::MissingIds() {
    std::vector<std::string> ids;
    for (const auto& [id, text] : Missing())
        ids.push_back(id);
    return ids;
}

} // namespace kerbside
