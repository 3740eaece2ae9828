#pragma once

#include <filesystem>
#include <optional>

namespace kerbside {

// The folder the game's data files (the city, the ground surfaces, the sample operator settings)
// are read from. The game looks beside its own executable, so that the build tree, an install and
// an install moved elsewhere all find their own data; `--assets DIR` names another.
class AssetFolder {
  public:
    // The folder in use: the one chosen, else the build's own assets folder.
    static std::filesystem::path Path();
    static void Use(const std::filesystem::path& folder);
    // The data folder that goes with an executable: `<its folder>/../share/kerbside` for an install,
    // `<its folder>/assets` for the build tree; nothing when neither holds the city.
    static std::optional<std::filesystem::path> BesideExecutable(const std::filesystem::path& executable);
    // This process's executable (from /proc), or an empty path where the system does not say.
    static std::filesystem::path RunningExecutable();
    // Whether a folder holds the game's data (its city file).
    static bool HoldsAssets(const std::filesystem::path& folder);
};

} // namespace kerbside
