#pragma once

#include <cstddef>
#include <string>

namespace kerbside {

// Reads a whole settings or asset file, refusing anything that could hang or swamp the game: a
// FIFO, a device such as /dev/zero, a folder, or a file larger than the limit. The file is opened
// without blocking and checked on the open handle, and never more than the limit is read, so even
// a file that grows while it is read stays bounded.
class SmallFileReader {
  public:
    static constexpr std::size_t kOneMebibyte = std::size_t{1} << 20;

    // On failure returns false and sets `error` to why, without the path ("not a regular file",
    // "larger than 1 MiB", "No such file or directory"), for the caller to put into its own line.
    static bool Read(const std::string& path, std::size_t limit, std::string& text, std::string& error);
    // "1 MiB", "512 KiB", "300 bytes": a limit as a message shows it.
    static std::string SizeText(std::size_t bytes);
};

} // namespace kerbside
