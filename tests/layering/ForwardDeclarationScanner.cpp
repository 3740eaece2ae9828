/*
 * Turns forward declarations into dependencies between folders, for cases where a file names a
 * class of another folder without including its header. A first pass over the definition trees
 * records in which folders each class name is defined; a second pass over the scanned tree looks
 * up each forward declaration there. Both work line by line on the text, with no real parsing, so
 * a construct spread over several lines is not recognised.
 */
#include "layering/ForwardDeclarationScanner.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <tuple>

namespace kerbside {

namespace {

bool IsWordChar(char c) {
    // The cast is needed because std::isalnum is undefined for negative values, which a plain char
    // can hold for bytes outside ASCII.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Returns text.size() when only blanks remain, so callers compare against the size before
// indexing.
std::size_t SkipSpace(const std::string& text, std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

std::string WordAt(const std::string& text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && IsWordChar(text[end]))
        ++end;
    return text.substr(at, end - at);
}

// The names after each `class` or `struct` keyword of the line, with where each name ends.
template <class Visit> void EachClassName(const std::string& text, Visit visit) {
    for (const std::string keyword : {"class", "struct"}) {
        for (std::size_t at = text.find(keyword); at != std::string::npos; at = text.find(keyword, at + 1)) {
            // The keyword must begin a word. A '>' before it is accepted for `template <...>class
            // X`, while the `<class T` of a template parameter is not.
            const bool startsWord =
                at == 0 || std::isspace(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '>';
            const std::size_t nameAt = SkipSpace(text, at + keyword.size());
            // No blank after the keyword means it is only the start of a longer word, as in
            // "classes".
            if (!startsWord || nameAt == at + keyword.size())
                continue;
            const std::string name = WordAt(text, nameAt);
            if (!name.empty())
                visit(name, nameAt + name.size(), at);
        }
    }
}

// `class X;` standing alone on its line: the name, or empty.
std::string DeclaredName(const std::string& text) {
    std::string declared;
    EachClassName(text, [&](const std::string& name, std::size_t end, std::size_t keywordAt) {
        const std::size_t next = SkipSpace(text, end);
        // The keyword has to be the first thing on the line, which leaves out `friend class X;`
        // and `enum class X;`.
        if (SkipSpace(text, 0) == keywordAt && next < text.size() && text[next] == ';')
            declared = name;
    });
    return declared;
}

// `class X {`, `struct X : Base`, `class X final {`: the names the line defines.
std::vector<std::string> DefinedNames(const std::string& text) {
    std::vector<std::string> defined;
    EachClassName(text, [&](const std::string& name, std::size_t end, std::size_t) {
        std::size_t next = SkipSpace(text, end);
        // Steps over the 5 letters of "final", so that `class X final : Base` is judged by the
        // colon.
        if (WordAt(text, next) == "final")
            next = SkipSpace(text, next + 5);
        // A name that ends the line, with its brace on the next one, is not counted as a
        // definition.
        if (next >= text.size())
            return;
        // A single colon opens a base list, whereas a double one belongs to a qualified name:
        // `struct A::B {` does not define A.
        if (text[next] == '{' || (text[next] == ':' && (next + 1 >= text.size() || text[next + 1] != ':')))
            defined.push_back(name);
    });
    return defined;
}

template <class Visit> void EachLine(const std::filesystem::path& dir, Visit visit) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file() || !IncludeScanner::IsSource(entry.path()))
            continue;
        std::ifstream in(entry.path());
        std::string text;
        // Lines are numbered from 1, and the path handed on is relative to the scanned folder.
        for (int line = 1; std::getline(in, text); ++line)
            visit(entry.path().lexically_relative(dir), text, line);
    }
}

} // namespace

ForwardDeclarationScanner::Owners
ForwardDeclarationScanner::DefiningFolders(const std::vector<IncludeRoot>& trees) {
    // Each name maps to a set of folders, so several definitions in one folder count once.
    Owners owners;
    for (const IncludeRoot& tree : trees)
        EachLine(tree.dir, [&](const std::filesystem::path& file, const std::string& text, int) {
            for (const std::string& name : DefinedNames(text))
                owners[name].insert(tree.prefix + file.parent_path().generic_string());
        });
    return owners;
}

std::vector<IncludeEdge> ForwardDeclarationScanner::Scan(const IncludeRoot& tree,
                                                         const std::vector<IncludeRoot>& definitions) {
    const Owners owners = DefiningFolders(definitions);
    std::vector<IncludeEdge> edges;
    EachLine(tree.dir, [&](const std::filesystem::path& file, const std::string& text, int line) {
        const std::string declared = DeclaredName(text);
        if (declared.empty())
            return;
        const auto found = owners.find(declared);
        // A name defined nowhere in the trees, or in more than one folder, has no single owner, so
        // no edge is made from it.
        if (found == owners.end() || found->second.size() != 1)
            return;
        const std::string from = tree.prefix + file.parent_path().generic_string();
        const std::string& to = *found->second.begin();
        // Declaring a class of one's own folder is no dependency.
        if (to != from)
            edges.push_back({from, to, tree.prefix + file.generic_string(), line, declared});
    });
    // Directory iteration has no specified order; sorting by file and then line makes the result
    // the same on every run.
    std::sort(edges.begin(), edges.end(), [](const IncludeEdge& a, const IncludeEdge& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    return edges;
}

} // namespace kerbside
