#pragma once

#include <stdexcept>
#include <string>

namespace kerbside {

// A game asset that cannot be used. The message is one line naming the file and, where known,
// the entry at fault, e.g. "assets/Surfaces/SurfacePreset.json: addsurface[1].ParticleTemplate.poolSize:
// must be a whole number from 1 to 4096".
class AssetError : public std::runtime_error {
  public:
    explicit AssetError(const std::string& message) : std::runtime_error(message) {}

    // The JSON library's message without its "[json.exception.parse_error.101] " tag: "parse error
    // at line 3, column 7: ..." or "number overflow parsing '1e999'".
    static std::string JsonReason(const std::string& what) {
        const auto tagEnd = what.find("] ");
        return what.rfind("[json.exception.", 0) == 0 && tagEnd != std::string::npos ? what.substr(tagEnd + 2)
                                                                                     : what;
    }
};

} // namespace kerbside
