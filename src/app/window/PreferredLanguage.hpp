#pragma once

#include "core/lang/Language.hpp"

namespace kerbside {

// The language the system says its user prefers: SDL's list of preferred locales where the
// platform keeps one (phones, Windows, macOS), else the locale of the environment.
class PreferredLanguage {
  public:
    static Language OfSystem();
};

} // namespace kerbside
