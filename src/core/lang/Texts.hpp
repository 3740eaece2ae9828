#pragma once

#include "core/lang/Language.hpp"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kerbside {

// Every text the player reads comes from here, by id, in the language chosen in the settings.
// An id that no table has reads as itself (so a slip shows on screen instead of an empty button)
// and is remembered, so a test can list them.
class Texts {
  public:
    static Language language();
    static void SetLanguage(Language language);

    // The text of `id` in the current language.
    static const std::string& Get(std::string_view id);
    // The text of `id` with {1}, {2}, … replaced by `parts`.
    static std::string Format(std::string_view id, std::initializer_list<std::string> parts);
    // The same, not remembered: for texts drawn anew every frame, which never need telling again.
    static std::string Formatted(std::string_view id, std::initializer_list<std::string> parts);
    // The same, appended to `out`: a line redrawn every frame keeps its string's room and allocates
    // nothing once it has held its longest text.
    static void AppendFormatted(std::string& out, std::string_view id,
                                std::initializer_list<std::string_view> parts);

    // What a text shown in `from` reads in `to`: a table's text, or a text made by Format with its
    // parts changed over too. A text of neither kind (a number, a price) comes back as it is.
    static std::string Translate(const std::string& shown, Language from, Language to);

    // The ids of one table, in its order.
    static std::vector<std::string> Ids(Language language);
    static const std::string* Find(Language language, std::string_view id);
    // Ids asked for that no table has, since the start.
    static std::vector<std::string> MissingIds();
};

} // namespace kerbside
