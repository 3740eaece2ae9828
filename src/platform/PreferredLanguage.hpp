#pragma once

#include "core/lang/Language.hpp"

namespace kerbside {

// The language the system says its user prefers: the locale of the environment where one is set
// (Linux and the like), else SDL's list of preferred locales (phones, Windows, macOS).
class PreferredLanguage {
  public:
    static Language OfSystem();
};

} // namespace kerbside
