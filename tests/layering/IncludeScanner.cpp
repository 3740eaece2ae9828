#include "layering/IncludeScanner.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

namespace kerbside {

std::vector<IncludeEdge> IncludeScanner::Scan(const std::filesystem::path& root) {
    std::vector<IncludeEdge> edges;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || !IsSource(entry.path()))
            continue;
        const auto relative = entry.path().lexically_relative(root);
        std::ifstream in(entry.path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            const std::filesystem::path target = QuotedInclude(text);
            if (!target.has_parent_path())
                continue;
            edges.push_back({FolderOf(relative), FolderOf(target), relative.generic_string(), line});
        }
    }
    std::sort(edges.begin(), edges.end(), [](const IncludeEdge& a, const IncludeEdge& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    return edges;
}

std::vector<std::string> IncludeScanner::Folders(const std::filesystem::path& root) {
    std::set<std::string> folders;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() && IsSource(entry.path()))
            folders.insert(FolderOf(entry.path().lexically_relative(root)));
    return {folders.begin(), folders.end()};
}

std::string IncludeScanner::QuotedInclude(const std::string& line) {
    std::istringstream in(line);
    std::string hash, rest;
    in >> std::ws;
    if (in.get() != '#')
        return {};
    in >> hash;
    if (hash != "include")
        return {};
    in >> std::ws;
    if (in.get() != '"')
        return {};
    std::getline(in, rest, '"');
    return in ? rest : std::string();
}

bool IncludeScanner::IsSource(const std::filesystem::path& file) {
    const auto extension = file.extension();
    return extension == ".hpp" || extension == ".cpp" || extension == ".h";
}

std::string IncludeScanner::FolderOf(const std::filesystem::path& relative) {
    return relative.parent_path().generic_string();
}

} // namespace kerbside
