#pragma once

#include <filesystem>
#include <string>

namespace kerbside {

// Names for copies of the settings file kept for whoever wants to look into them: "<file>.<kind>-<n>"
// with the lowest n for which neither the copy nor its "-wal" and "-shm" exist, so a later copy never
// replaces an earlier one (the journal of a copy keeps SQLite's naming, so the copy opens with it).
class KeptCopy {
  public:
    static std::filesystem::path NextFree(const std::filesystem::path& file, const std::string& kind);
    static std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix);

    static constexpr const char* kJournalSuffixes[] = {"-wal", "-shm"};
};

} // namespace kerbside
