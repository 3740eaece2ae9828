#pragma once

#include "scenes/CityLayout.hpp"

#include <string>

namespace kerbside {

// Turns the JSON city description into a CityLayout, checking every entry as it goes: the form
// of each value, the references between entries, and the geometry the game relies on (straight
// streets, junctions where streets cross, districts joined only through their fenced entry
// streets, buildings off the streets). The first fault found is thrown as a CityLayoutError.
class CityLayoutReader {
  public:
    static CityLayout Read(const std::string& text, const std::string& sourceName);

  private:
    class Reading; // one pass over a description, filling the layout
};

} // namespace kerbside
