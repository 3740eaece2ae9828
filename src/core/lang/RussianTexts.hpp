#pragma once

#include "core/lang/TextEntry.hpp"

#include <vector>

namespace kerbside {

// Every text of the game in Russian, by id.
class RussianTexts {
  public:
    static const std::vector<TextEntry>& Entries();
};

} // namespace kerbside
