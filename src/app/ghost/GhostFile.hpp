#pragma once

#include "app/ghost/GhostPath.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kerbside {

// The best run of a snake variant, kept beside the settings store as "<store>.ghost-<scene>": a
// short text (a header with the format version, the variant and the run's score, one line per
// sample) closed by the CRC-32 of everything before it. A file that is damaged, cut off, of
// another format version or of another variant is moved aside as a kept copy, said once in the
// log, and the variant has no ghost until a run is kept again.
class GhostFile {
  public:
    static constexpr int kVersion = 1;
    // More than an hour of driving; anything larger is not one of ours.
    static constexpr std::uintmax_t kLargestFile = 4u << 20;

    static std::filesystem::path PathFor(const std::filesystem::path& store, int sceneIndex);
    static std::string Format(const GhostPath& path, int sceneIndex);
    // The ghost the text holds, or nothing and why not.
    static std::optional<GhostPath> Parse(std::string_view text, int sceneIndex, std::string& why);
    static std::optional<GhostPath> Load(const std::filesystem::path& file, int sceneIndex);
    // Written beside and then moved over the old one, so a cut-off write never costs the old ghost.
    static bool Save(const std::filesystem::path& file, const GhostPath& path, int sceneIndex);
};

} // namespace kerbside
