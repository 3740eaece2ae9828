#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kerbside {

// One `#include "folder/File.hpp"` in a source file: the folder holding the file and the folder
// the include names. A folder is the path below src/ without the file name, so src/app/window is
// a folder of its own beside src/app.
struct IncludeEdge {
    std::string from;
    std::string to;
    std::string file;
    int line = 0;
};

// Reads every header and source below a root and lists the includes that name a folder. Includes
// in angle brackets (the system's and libraries') are not the game's layers and are left out.
class IncludeScanner {
  public:
    static std::vector<IncludeEdge> Scan(const std::filesystem::path& root);
    // Every folder below the root that holds a header or source.
    static std::vector<std::string> Folders(const std::filesystem::path& root);

  private:
    // The path of `#include "path"` on the line, or empty for any other line.
    static std::string QuotedInclude(const std::string& line);
    static bool IsSource(const std::filesystem::path& file);
    static std::string FolderOf(const std::filesystem::path& relative);
};

} // namespace kerbside
