#pragma once

#include "scenes/AssetError.hpp"

#include <string>

namespace kerbside {

// A city description that cannot be used. The message is one line naming the file and the
// entry at fault, e.g. "assets/city.json: streets[12]: width must be positive".
class CityLayoutError : public AssetError {
  public:
    explicit CityLayoutError(const std::string& message) : AssetError(message) {}
};

} // namespace kerbside
