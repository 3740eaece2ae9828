/*
 * Turns the include lines of a tree into edges between folders, without a preprocessor. Scan walks
 * the tree, passes each line of a header or source through IncludeOn and asks TargetFolder where
 * the include leads; an empty answer drops it. TargetFolder checks the disk, so the result depends
 * on which files exist and on the order of the search path. Each line is judged by itself, so an
 * include in an #if branch counts whether or not that branch is compiled.
 */
#include "layering/IncludeScanner.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

namespace kerbside {

namespace {

// Needs a normalised relative path, where any ".." left stands at the front: "../snake/X.hpp"
// climbs, while "core/../snake/X.hpp" would not be seen to leave core.
bool Climbs(const std::filesystem::path& path) {
    return !path.empty() && *path.begin() == "..";
}

// The path of `file` below `dir` when it lies there.
bool Below(const std::filesystem::path& file, const std::filesystem::path& dir,
           std::filesystem::path& relative) {
    // /p/src/hub/A.hpp taken from /p/src is "hub/A.hpp"; taken from /p/tests it is
    // "../src/hub/A.hpp", which climbs and so is not below. `relative` is overwritten in either
    // case, so use it only after a true answer.
    relative = file.lexically_normal().lexically_relative(dir.lexically_normal());
    return !relative.empty() && !Climbs(relative);
}

} // namespace

std::vector<IncludeEdge> IncludeScanner::Scan(const std::filesystem::path& root) {
    return Scan({root, ""}, {{root, ""}});
}

std::vector<IncludeEdge> IncludeScanner::Scan(const IncludeRoot& tree,
                                              const std::vector<IncludeRoot>& searchPath) {
    std::vector<IncludeEdge> edges;
    // The iterator throws when the folder is missing, so a wrong root cannot pass as a tree
    // without edges.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.dir)) {
        if (!entry.is_regular_file() || !IsSource(entry.path()))
            continue;
        const auto relative = entry.path().lexically_relative(tree.dir);
        std::ifstream in(entry.path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            const Include include = IncludeOn(text);
            if (include.path.empty())
                continue;
            const std::string to = TargetFolder(include, entry.path().parent_path(), searchPath);
            if (!to.empty())
                edges.push_back(
                    {tree.prefix + FolderOf(relative), to, tree.prefix + relative.generic_string(), line});
        }
    }
    // Directories are visited in no fixed order, so the edges are sorted to make results
    // repeatable. A line gives at most one edge, so no two compare equal.
    std::sort(edges.begin(), edges.end(), [](const IncludeEdge& a, const IncludeEdge& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    return edges;
}

std::string IncludeScanner::TargetFolder(const Include& include, const std::filesystem::path& fileDir,
                                         const std::vector<IncludeRoot>& searchPath) {
    const std::filesystem::path named = std::filesystem::path(include.path).lexically_normal();
    auto inRoots = [&](const std::filesystem::path& file) -> std::string {
        std::filesystem::path relative;
        for (const IncludeRoot& root : searchPath)
            if (Below(file, root.dir, relative))
                return root.prefix + FolderOf(relative);
        // A path that leaves all the roots is named ".." and not dropped, so the edge still
        // reaches the table, which refuses a folder it does not know.
        return "..";
    };
    // A quoted include is looked for beside the including file first; a path that climbs out of
    // that folder is always taken from there, found or not.
    if (!include.angled) {
        const std::filesystem::path beside = (fileDir / named).lexically_normal();
        // From hub/Menu.cpp, "Panel.hpp" found beside it stays in the folder and gives no edge.
        // "hub/Panel.hpp" is tried as hub/hub/Panel.hpp, is not there, and goes on to the roots,
        // where it gives an edge from hub to hub.
        if (Climbs(named) || std::filesystem::exists(beside))
            return beside.parent_path() == fileDir.lexically_normal() ? std::string() : inRoots(beside);
    }
    for (const IncludeRoot& root : searchPath)
        if (std::filesystem::exists(root.dir / named))
            return root.prefix + FolderOf(named);
    // Not found: a quoted path still names its folder (so a file that is yet to be written counts),
    // an angled one is a library's.
    if (include.angled || !named.has_parent_path())
        return {};
    // With tests/ first in the search path, a missing "core/New.hpp" is counted as "tests/core".
    return searchPath.empty() ? FolderOf(named) : searchPath.front().prefix + FolderOf(named);
}

std::vector<std::string> IncludeScanner::Folders(const std::filesystem::path& root) {
    // The set drops repeats and sorts the names. Only folders holding a source directly are
    // entered, not the ones above them.
    std::set<std::string> folders;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() && IsSource(entry.path()))
            folders.insert(FolderOf(entry.path().lexically_relative(root)));
    return {folders.begin(), folders.end()};
}

IncludeScanner::Include IncludeScanner::IncludeOn(const std::string& line) {
    std::istringstream in(line);
    std::string hash, rest;
    in >> std::ws;
    // An empty line needs no case of its own, as get() then returns end of file, which is not '#'.
    if (in.get() != '#')
        return {};
    in >> hash;
    if (hash != "include")
        return {};
    in >> std::ws;
    const int open = in.get();
    if (open != '"' && open != '<')
        return {};
    std::getline(in, rest, open == '"' ? '"' : '>');
    return in ? Include{rest, open == '<'} : Include{};
}

bool IncludeScanner::IsSource(const std::filesystem::path& file) {
    const auto extension = file.extension();
    return extension == ".hpp" || extension == ".cpp" || extension == ".h";
}

std::string IncludeScanner::FolderOf(const std::filesystem::path& relative) {
    // generic_string writes forward slashes on every platform, as the table does. A file directly
    // in the root gives an empty name.
    return relative.parent_path().generic_string();
}

} // namespace kerbside
