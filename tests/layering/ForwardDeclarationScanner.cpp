#include "layering/ForwardDeclarationScanner.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <tuple>

namespace kerbside {

namespace {

const std::regex kDeclaration(R"(^\s*(?:class|struct)\s+(\w+)\s*;)");
const std::regex kDefinition(R"((?:^|[\s>])(?:class|struct)\s+(\w+)(?:\s+final)?\s*(?:\{|:(?!:)))");

template <class Visit> void EachLine(const std::filesystem::path& dir, Visit visit) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file() || !IncludeScanner::IsSource(entry.path()))
            continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line)
            visit(entry.path().lexically_relative(dir), text, line);
    }
}

} // namespace

ForwardDeclarationScanner::Owners
ForwardDeclarationScanner::DefiningFolders(const std::vector<IncludeRoot>& trees) {
    Owners owners;
    for (const IncludeRoot& tree : trees)
        EachLine(tree.dir, [&](const std::filesystem::path& file, const std::string& text, int) {
            for (auto it = std::sregex_iterator(text.begin(), text.end(), kDefinition);
                 it != std::sregex_iterator(); ++it)
                owners[(*it)[1]].insert(tree.prefix + file.parent_path().generic_string());
        });
    return owners;
}

std::vector<IncludeEdge> ForwardDeclarationScanner::Scan(const IncludeRoot& tree,
                                                         const std::vector<IncludeRoot>& definitions) {
    const Owners owners = DefiningFolders(definitions);
    std::vector<IncludeEdge> edges;
    EachLine(tree.dir, [&](const std::filesystem::path& file, const std::string& text, int line) {
        std::smatch match;
        if (!std::regex_search(text, match, kDeclaration))
            return;
        const auto found = owners.find(match[1]);
        if (found == owners.end() || found->second.size() != 1)
            return;
        const std::string from = tree.prefix + file.parent_path().generic_string();
        const std::string& to = *found->second.begin();
        if (to != from)
            edges.push_back({from, to, tree.prefix + file.generic_string(), line, match[1]});
    });
    std::sort(edges.begin(), edges.end(), [](const IncludeEdge& a, const IncludeEdge& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    return edges;
}

} // namespace kerbside
