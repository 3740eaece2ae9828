#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kerbside {

// Files the game writes beside files it keeps, made so that nothing planted in the folder (a link to
// another file, a file of the same name) is ever written through or over: a new file is created only
// where nothing is, never following a link, under a name no other write uses.
class ExclusiveFile {
  public:
    // Writes `bytes` to a new file beside `target` ("<target>.new-<process>-<n>"), flushes it to the disk
    // and renames it over `target`, so the target holds the old bytes or the new ones, never a part.
    // On failure nothing is left behind and `error` says why.
    static bool Replace(const std::filesystem::path& target, std::string_view bytes, std::string& error);
    // Creates `path` as a new, empty file; false (with `error`) when anything, a link too, is there.
    static bool CreateEmpty(const std::filesystem::path& path, std::string& error);
};

} // namespace kerbside
