#pragma once

#include "core/lang/Language.hpp"

namespace kerbside {

class Engine;

// Changes the language while a scene is up: every label, text and chooser of the scene, shown or
// hidden, is told in the new language at once, so no screen needs building again. Texts made of
// numbers and names only are left as they are; counters rewrite themselves next frame.
class Relabel {
  public:
    static void ChangeLanguage(Language to);
    static void Scene(Engine& engine, Language from, Language to);
};

} // namespace kerbside
