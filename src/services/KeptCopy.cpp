/*
 * Finds an unused name beside a file by trying numbered suffixes from 1 upwards.
 */
#include "services/KeptCopy.hpp"

#include <system_error>

namespace kerbside {

std::filesystem::path KeptCopy::WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path result = file;
    // += lengthens the file name itself, where /= would start a new path component.
    result += suffix;
    return result;
}

std::filesystem::path KeptCopy::NextFree(const std::filesystem::path& file, const std::string& kind) {
    for (int number = 1;; ++number) {
        const std::filesystem::path candidate = WithSuffix(file, "." + kind + "-" + std::to_string(number));
        std::error_code error;
        // symlink_status looks at a link rather than its target, so a dangling symlink counts as
        // taken too.
        bool taken = std::filesystem::exists(std::filesystem::symlink_status(candidate, error));
        for (const char* journal : kJournalSuffixes) {
            taken = taken || std::filesystem::exists(
                                 std::filesystem::symlink_status(WithSuffix(candidate, journal), error));
        }
        if (!taken) {
            return candidate;
        }
    }
}

} // namespace kerbside
