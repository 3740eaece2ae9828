/*
 * Keeps one process-wide folder choice, set by Use and read by Path, and probes the disk for
 * candidates; the caller must hand what BesideExecutable finds to Use.
 */
#include "scenes/AssetFolder.hpp"

#include <system_error>

namespace kerbside {
namespace {

std::filesystem::path& Chosen() {
    static std::filesystem::path folder;
    return folder;
}

} // namespace

std::filesystem::path AssetFolder::Path() {
    // Tests and benchmarks run from the build tree with no executable of the game beside them.
    return Chosen().empty() ? std::filesystem::path(KERBSIDE_ASSETS_DIR) : Chosen();
}

// Stored unchecked; an empty path undoes the choice, so Path falls back to the compiled-in folder.
void AssetFolder::Use(const std::filesystem::path& folder) {
    Chosen() = folder;
}

std::optional<std::filesystem::path> AssetFolder::BesideExecutable(const std::filesystem::path& executable) {
    const std::filesystem::path folder = executable.parent_path();
    // The install layout wins when both exist: /opt/k/bin/game tries /opt/k/share/kerbside, then
    // /opt/k/bin/assets.
    for (const std::filesystem::path& candidate :
         {folder.parent_path() / "share" / "kerbside", folder / "assets"})
        if (HoldsAssets(candidate))
            return candidate.lexically_normal();
    return std::nullopt;
}

std::filesystem::path AssetFolder::RunningExecutable() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self;
}

bool AssetFolder::HoldsAssets(const std::filesystem::path& folder) {
    // With an error code, a missing or unreadable folder gives false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(folder / "city.json", error);
}

} // namespace kerbside
