#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kerbside {

// One reference from a source file to another folder's code: an include, or a forward declaration
// of a type defined there. `from` is the folder holding the file, `to` the folder referred to,
// both as paths below their tree (src/app/ghost is "app/ghost"; a tree with a prefix, like the
// tests' "tests/", names its folders "tests/support").
struct IncludeEdge {
    std::string from;
    std::string to;
    std::string file;
    int line = 0;
    // The type a forward declaration names; empty for an include.
    std::string type = {};
};

// Where includes are looked for, in the compiler's order after the including file's own folder:
// a tree and the prefix its folders are named with.
struct IncludeRoot {
    std::filesystem::path dir;
    std::string prefix;
};

// Reads every header and source below a root and lists the includes that name a folder. A path is
// normalised ("core/../snake/X.hpp" is snake's) and looked for as the compiler would: beside the
// including file, then in each include root. Angle-bracket includes count when they find a file of
// the roots; the others are the system's and libraries' and are left out.
class IncludeScanner {
  public:
    static std::vector<IncludeEdge> Scan(const std::filesystem::path& root);
    static std::vector<IncludeEdge> Scan(const IncludeRoot& tree, const std::vector<IncludeRoot>& searchPath);
    // Every folder below the root that holds a header or source.
    static std::vector<std::string> Folders(const std::filesystem::path& root);
    static bool IsSource(const std::filesystem::path& file);

  private:
    struct Include {
        std::string path;
        bool angled = false;
    };
    // The path of `#include "path"` or `#include <path>` on the line, or empty for any other line.
    static Include IncludeOn(const std::string& line);
    // The folder an include refers to, or empty when it names no folder of the roots.
    static std::string TargetFolder(const Include& include, const std::filesystem::path& fileDir,
                                    const std::vector<IncludeRoot>& searchPath);
    static std::string FolderOf(const std::filesystem::path& relative);
};

} // namespace kerbside
