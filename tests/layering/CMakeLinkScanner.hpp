#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kerbside {

// One game library linked to another by hand in a CMake file: `target_link_libraries(kerbside_taxi
// ... kerbside_hub ...)`. The links between the game's libraries come from the layering table, so
// any such line is a second list that can drift from it.
struct CMakeLink {
    std::string from;
    std::string to;
    std::string file;
};

class CMakeLinkScanner {
  public:
    // Every CMakeLists.txt and *.cmake below the root (build folders left out); `libraries` are the
    // game's library targets, as "kerbside_hub".
    static std::vector<CMakeLink> Scan(const std::filesystem::path& root,
                                       const std::vector<std::string>& libraries);
};

} // namespace kerbside
