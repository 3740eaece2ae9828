#pragma once

#include "core/lang/TextEntry.hpp"

#include <vector>

namespace kerbside {

// Every text of the game in English, by id.
class EnglishTexts {
  public:
    static const std::vector<TextEntry>& Entries();
};

} // namespace kerbside
