/*
 * Finds links between the given libraries that are written by hand in CMake files. It walks the
 * tree, reads each CMake file as plain text and cuts the arguments out of every
 * target_link_libraries call, without evaluating variables or conditions.
 */
#include "layering/CMakeLinkScanner.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kerbside {

namespace {

bool IsCMakeFile(const std::filesystem::path& file) {
    return file.filename() == "CMakeLists.txt" || file.extension() == ".cmake";
}

// Looks only at the first folder below the root: "build-debug/x" matches, "tools/build" does not.
bool InBuildFolder(const std::filesystem::path& relative) {
    return !relative.empty() && relative.begin()->string().starts_with("build");
}

} // namespace

std::vector<CMakeLink> CMakeLinkScanner::Scan(const std::filesystem::path& root,
                                              const std::vector<std::string>& libraries) {
    const std::string call = "target_link_libraries";
    std::vector<CMakeLink> links;
    for (auto it = std::filesystem::recursive_directory_iterator(root);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const auto relative = it->path().lexically_relative(root);
        if (it->is_directory() && (InBuildFolder(relative) || it->path().filename() == ".git")) {
            // Keeps the iterator from descending; `continue` alone would skip the folder's entry
            // but still visit its contents.
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !IsCMakeFile(it->path()))
            continue;
        std::ifstream in(it->path());
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (std::size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
            // Allows blanks before the bracket, and passes over a mention of the name that is not
            // a call.
            const std::size_t open = text.find_first_not_of(" \t", at + call.size());
            if (open == std::string::npos || text[open] != '(')
                continue;
            // Without a closing bracket the rest of the file is taken as arguments.
            const std::size_t close = text.find(')', open);
            std::istringstream arguments(
                text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
            std::vector<std::string> words;
            for (std::string w; arguments >> w;)
                words.push_back(w);
            if (words.empty() ||
                std::find(libraries.begin(), libraries.end(), words.front()) == libraries.end())
                continue;
            // Words that are not in the list, such as PRIVATE, fall through: `(kerbside_taxi
            // PRIVATE kerbside_hub)` gives the single link from kerbside_taxi to kerbside_hub.
            for (auto w = words.begin() + 1; w != words.end(); ++w)
                if (std::find(libraries.begin(), libraries.end(), *w) != libraries.end())
                    links.push_back({words.front(), *w, relative.generic_string()});
        }
    }
    return links;
}

} // namespace kerbside
