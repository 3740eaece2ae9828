/*
 * Holds the project's folders to the layering table, then tests the checker itself. The first
 * tests scan src/, tests/ and bench/ for includes and forward declarations, turn them into edges
 * and compare the refused ones, joined into one string, with an empty string, so a failure prints
 * the offenders. They read the project from disk, under KERBSIDE_SOURCE_DIR, and need its table
 * and lists to be there. The later tests run the same scanners and table on small trees in
 * temporary folders and on tables written inline.
 */
#include "layering/CMakeLinkScanner.hpp"
#include "layering/ForwardDeclarationScanner.hpp"
#include "layering/IncludeScanner.hpp"
#include "layering/LayerTable.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace kerbside {
namespace {

// The three paths after this one are built from it as the program starts, so it has to stay first:
// globals of one source file are initialised from top to bottom.
const std::filesystem::path projectRoot = KERBSIDE_SOURCE_DIR;
const std::filesystem::path sourceRoot = projectRoot / "src";
const std::filesystem::path tablePath = projectRoot / "tests/layering/allowed-includes.txt";
const std::filesystem::path knownDeclarationsPath = projectRoot / "tests/layering/known-declarations.txt";

// The lines "file Type" of the forward declarations the layers still carry against the table.
std::set<std::string> KnownDeclarations() {
    // The check does not stop the test: a list that cannot be opened gives an empty set, and the
    // declarations it should excuse are then judged by the table like the rest.
    std::ifstream in(knownDeclarationsPath);
    EXPECT_TRUE(in) << knownDeclarationsPath;
    std::set<std::string> known;
    for (std::string line; std::getline(in, line);) {
        // Without a '#', find gives npos and the whole line is kept. A line needs two words to
        // count, so blank and comment lines drop out. The key is the file, one space and the type,
        // and has to match the one SourceIncludesOnlyAllowedFolders builds from an edge.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string file, type;
        if (words >> file >> type)
            known.insert(file + " " + type);
    }
    return known;
}

LayerTable ReadTable(const std::string& text) {
    std::istringstream in(text);
    return LayerTable::Read(in);
}

LayerTable ProjectTable() {
    std::ifstream in(tablePath);
    // Without this check a table that cannot be opened would read as an empty one, and an empty
    // table has no cycle to find.
    EXPECT_TRUE(in) << tablePath;
    return LayerTable::Read(in);
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    // An ofstream creates no folders, so they come first. The stream is a temporary that closes at
    // the end of its statement, so the text is on disk before a scanner reads it.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& word : words)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

// A bench program stands on the layers it measures: its layer is named by its file.
std::string BenchProgram(const IncludeEdge& edge) {
    // "bench/PhysicsStepBench.cpp" becomes "bench/PhysicsStepBench": the edge's file already
    // carries the tree's prefix, and only the extension goes.
    return std::filesystem::path(edge.file).replace_extension().generic_string();
}

// Every reference of a tree to another folder, includes and forward declarations, as the tests'
// and the benches' compilers look them up (their own tree first, then src/).
std::vector<IncludeEdge> References(const IncludeRoot& tree, const std::vector<IncludeRoot>& searchPath) {
    std::vector<IncludeEdge> edges = IncludeScanner::Scan(tree, searchPath);
    // Only src/ is given as the place of definitions, so a type that a test or bench folder
    // defines gives no edge when it is declared ahead elsewhere.
    for (IncludeEdge& edge : ForwardDeclarationScanner::Scan(tree, {{sourceRoot, ""}}))
        edges.push_back(std::move(edge));
    return edges;
}

// The references the table does not allow, one line each.
std::vector<std::string> Refused(const LayerTable& table, const std::vector<IncludeEdge>& edges,
                                 bool byFile = false) {
    std::vector<std::string> refused;
    for (const IncludeEdge& edge : edges) {
        // The name the table is asked about is also the one in the message, so a refused line
        // shows which entry would have to allow it.
        const std::string from = byFile ? BenchProgram(edge) : edge.from;
        if (!table.Allows(from, edge.to))
            refused.push_back(edge.file + ":" + std::to_string(edge.line) + " refers to " + edge.to +
                              "/ from " + from);
    }
    return refused;
}

// The game's own tree: every include and forward declaration between folders is an edge of the
// table, but for the known declarations, each of which must still be there (the list only shrinks).
TEST(IncludeLayering, SourceIncludesOnlyAllowedFolders) {
    std::set<std::string> known = KnownDeclarations();
    std::vector<IncludeEdge> edges;
    // An include has no type and goes straight to the table. For a forward declaration erase
    // answers two questions: 1 means the list excuses the edge, and whatever is left in `known`
    // after the loop matched nothing in src/. An entry excuses one edge: a second declaration of
    // the same type in the same file finds it gone and is judged by the table.
    for (IncludeEdge& edge : References({sourceRoot, ""}, {{sourceRoot, ""}}))
        if (edge.type.empty() || known.erase(edge.file + " " + edge.type) == 0)
            edges.push_back(std::move(edge));
    EXPECT_EQ(Joined(Refused(ProjectTable(), edges)), "")
        << "edges tests/layering/allowed-includes.txt does not allow";
    EXPECT_EQ(Joined({known.begin(), known.end()}), "")
        << "gone from src/: take them out of " << knownDeclarationsPath;
}

TEST(IncludeLayering, TestsIncludeOnlyTheLayersTheyTest) {
    // The prefix keeps tests apart from what they test: tests/hub/X.cpp gets the folder
    // "tests/hub", not "hub". The tree also comes first in the search path, since a quoted include
    // found nowhere is named with the first root's prefix.
    const IncludeRoot tests{projectRoot / "tests", "tests/"};
    EXPECT_EQ(Joined(Refused(ProjectTable(), References(tests, {tests, {sourceRoot, ""}}))), "");
}

TEST(IncludeLayering, BenchesIncludeOnlyTheLayersTheyMeasure) {
    const IncludeRoot bench{projectRoot / "bench", "bench/"};
    // The last argument makes each program its own layer, so two programs in one folder can be
    // allowed different things.
    EXPECT_EQ(Joined(Refused(ProjectTable(), References(bench, {bench, {sourceRoot, ""}}), true)), "");
}

// The game's libraries link each other only as the table says, and CMake reads the table for
// that: a link written by hand beside it is a second list.
TEST(IncludeLayering, NoGameLibraryLinksAnotherByHand) {
    std::vector<std::string> libraries;
    // Layers() returns a vector of its own, so the loop may go on after the temporary table is
    // gone; a reference into that table would dangle here.
    for (const std::string& layer : ProjectTable().Layers())
        if (!layer.starts_with("tests/") && !layer.starts_with("bench/"))
            libraries.push_back("kerbside_" + std::filesystem::path(layer).generic_string());
    // A nested layer has a slash that its library's name does not: "app/window" gives
    // "kerbside_app/window" and then "kerbside_app_window".
    for (std::string& library : libraries)
        std::replace(library.begin(), library.end(), '/', '_');
    // ADD_FAILURE lets the loop go on, so one run lists all the links found.
    for (const CMakeLink& link : CMakeLinkScanner::Scan(projectRoot, libraries))
        ADD_FAILURE() << link.file << " links " << link.to << " into " << link.from
                      << " by hand; the layering table decides the links between the game's libraries";
}

TEST(IncludeLayering, EverySourceFolderHasItsPlaceInTheTable) {
    const LayerTable table = ProjectTable();
    // A folder passes when it or one above it has a line, so a new subfolder of a listed layer
    // needs none. A source lying directly in src/ has the empty folder name, which belongs to no
    // layer, and fails here.
    for (const std::string& folder : IncludeScanner::Folders(sourceRoot))
        EXPECT_TRUE(table.Knows(folder)) << "src/" << folder << " is missing from " << tablePath;
}

TEST(IncludeLayering, TableIsAnOrderFromTopToBottom) {
    EXPECT_EQ(Joined(ProjectTable().FindCycle()), "");
}

// The checker itself, on small trees and tables.
TEST(IncludeLayering, ScannerNamesTheFoldersOfEachIncludeAndSkipsLibraries) {
    TempDir dir;
    // None of the included files exist in this tree. The quoted paths count by the folder they
    // name, <vector> does not count, and the spaces round the '#' of the third line must not hide
    // it.
    WriteFile(dir / "hub/Menu.cpp",
              "#include \"hub/Menu.hpp\"\n#include <vector>\n  #  include \"core/Log.hpp\"\n");
    WriteFile(dir / "app/window/Painter.hpp",
              "#pragma once\n#include \"app/Runner.hpp\"\n#include \"Local.hpp\"\n");
    // A .txt file is no source: its include gives no edge, and app, which holds nothing else
    // directly, is missing from the folders expected at the end.
    WriteFile(dir / "app/notes.txt", "#include \"hub/Menu.hpp\"\n");
    const auto edges = IncludeScanner::Scan(dir.Path());
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_EQ(edges[0].from, "app/window");
    EXPECT_EQ(edges[0].to, "app");
    EXPECT_EQ(edges[0].line, 2);
    EXPECT_EQ(edges[1].from, "hub");
    EXPECT_EQ(edges[1].to, "hub");
    EXPECT_EQ(edges[2].to, "core");
    EXPECT_EQ(edges[2].file, "hub/Menu.cpp");
    EXPECT_EQ(edges[2].line, 3);
    EXPECT_EQ(Joined(IncludeScanner::Folders(dir.Path())), "app/window hub");
}

TEST(IncludeLayering, TableAllowsOnlyListedEdgesAndItself) {
    // taxi has to list core beside hub: Allows looks at a layer's own line and does not follow
    // hub's line down to core.
    const LayerTable table = ReadTable("# comment\ncore:\nhub: core  # the runtime\n\ntaxi: hub core\n");
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"hub", "core", true},  {"taxi", "hub", true},   {"hub", "hub", true},     {"core", "hub", false},
        {"hub", "taxi", false}, {"core", "taxi", false}, {"snake", "core", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.Allows(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
    EXPECT_TRUE(table.Knows("core"));
    EXPECT_FALSE(table.Knows("snake"));
}

TEST(IncludeLayering, AFolderInsideALayerBelongsToItUnlessListedItself) {
    const LayerTable table = ReadTable("core:\napp: core app/window\napp/window: core\n");
    EXPECT_EQ(table.LayerOf("core/lang"), "core");
    EXPECT_EQ(table.LayerOf("app/ghost"), "app");
    EXPECT_EQ(table.LayerOf("app/window"), "app/window");
    // The name is cut at slashes, not compared letter by letter, so "application" is no part of
    // app.
    EXPECT_EQ(table.LayerOf("application"), "");
    EXPECT_TRUE(table.Allows("app/ghost", "app"));
    EXPECT_TRUE(table.Allows("app", "core/lang"));
    // The target belongs to app, which app/window does not list. Lying inside app's folder gives
    // app/window no right to it; only the way down, from app to app/window, is in the table.
    EXPECT_FALSE(table.Allows("app/window", "app/ghost"));
    EXPECT_FALSE(table.Allows("core/lang", "app"));
    EXPECT_FALSE(table.Allows("tools", "core"));
}

// Each way round the check that it once let through: a tree whose one file takes it, and the
// edge the check must see. The table allows hub only core.
TEST(IncludeLayering, EveryWayRoundTheTableIsCaught) {
    const LayerTable table = ReadTable("core:\nsnake: core\nhub: core\n");
    struct Case {
        const char* name;
        const char* file;
        const char* text;
        const char* refused;
    };
    // "core/../snake" is normalised to "snake" before it is looked for. "../snake" is joined to
    // the hub folder first and then named by the root the result lies in.
    const Case cases[] = {
        {"a climb back through core", "hub/Menu.cpp", "#include \"core/../snake/RunCountdown.hpp\"\n",
         "hub/Menu.cpp:1 refers to snake/ from hub"},
        {"a climb from the file's own folder", "hub/Menu.cpp", "#include \"../snake/RunCountdown.hpp\"\n",
         "hub/Menu.cpp:1 refers to snake/ from hub"},
        {"angle brackets", "hub/Menu.cpp", "#include <snake/RunCountdown.hpp>\n",
         "hub/Menu.cpp:1 refers to snake/ from hub"},
        {"a forward declaration", "hub/Menu.hpp",
         "#pragma once\nnamespace kerbside {\nclass RunCountdown;\n}\n",
         "hub/Menu.hpp:3 refers to snake/ from hub"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The header has to exist and hold a class body: an angled include counts only when its
        // file is found, and a forward declaration only when some folder defines the type.
        WriteFile(dir / "snake/RunCountdown.hpp", "#pragma once\nclass RunCountdown {\n};\n");
        WriteFile(dir / "core/Log.hpp", "#pragma once\n");
        WriteFile(dir / c.file, c.text);
        const IncludeRoot tree{dir.Path(), ""};
        std::vector<IncludeEdge> edges = IncludeScanner::Scan(tree, {tree});
        for (IncludeEdge& edge : ForwardDeclarationScanner::Scan(tree, {tree}))
            edges.push_back(std::move(edge));
        // Comparing the whole string also fails when one reference is reported twice.
        EXPECT_EQ(Joined(Refused(table, edges)), c.refused) << c.name;
    }
}

TEST(IncludeLayering, LibraryIncludesAndOwnTypesAreNoEdges) {
    TempDir dir;
    WriteFile(dir / "hub/Menu.hpp",
              "#pragma once\n#include <vector>\n#include <imgui.h>\nclass Panel;\nclass SDL_Window;\n");
    // Panel is defined in the folder that declares it, so the declaration crosses no border;
    // SDL_Window is defined nowhere in the tree.
    WriteFile(dir / "hub/Panel.hpp", "#pragma once\nclass Panel : public Base {\n};\n");
    const IncludeRoot tree{dir.Path(), ""};
    EXPECT_TRUE(IncludeScanner::Scan(tree, {tree}).empty());
    EXPECT_TRUE(ForwardDeclarationScanner::Scan(tree, {tree}).empty());
}

// A test folder may include what the layer it tests may, the test support and itself; a folder the
// table does not know (tests/tools) or a climb to another layer's tests is refused.
TEST(IncludeLayering, TestsStandOnTheLayerTheyTest) {
    const LayerTable table = ReadTable("core:\nhub: core\nsnake: core hub\ntests/support: core hub\n");
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    // tests/hub has no line, so it is judged as a test of hub: core passes through "hub: core",
    // while snake is not on that line. tests/snake belongs to no layer, so it is refused as a
    // target. tests/support has a line and goes by that alone.
    const Case cases[] = {
        {"tests/hub", "core", true},          {"tests/hub", "hub", true},
        {"tests/hub", "tests/support", true}, {"tests/hub", "tests/hub", true},
        {"tests/hub", "snake", false},        {"tests/hub", "tests/snake", false},
        {"tests/snake", "hub", true},         {"tests/tools", "core", false},
        {"tests/support", "hub", true},       {"tests/support", "snake", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.Allows(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

TEST(IncludeLayering, AGameLibraryLinkedByHandIsFound) {
    TempDir dir;
    // Only hub to core counts here. PkgConfig::BULLET and kerbside_tests_hub are not among the
    // names given to Scan, so neither can be an end of a link.
    WriteFile(dir / "CMakeLists.txt",
              "target_link_libraries(kerbside_hub PUBLIC kerbside_core PRIVATE PkgConfig::BULLET)\n"
              "target_link_libraries(kerbside_tests_hub PRIVATE kerbside_snake)\n");
    // The call runs over two lines, so reading each line by itself would miss this link.
    WriteFile(dir / "src/Layers.cmake", "target_link_libraries(kerbside_snake\n  PUBLIC kerbside_hub)\n");
    // The link in the build folder is expected to be left out, which keeps the count at two.
    WriteFile(dir / "build/asan/CMakeLists.txt",
              "target_link_libraries(kerbside_hub PUBLIC kerbside_snake)\n");
    const auto links =
        CMakeLinkScanner::Scan(dir.Path(), {"kerbside_core", "kerbside_hub", "kerbside_snake"});
    ASSERT_EQ(links.size(), 2u);
    std::vector<std::string> found;
    for (const CMakeLink& link : links)
        found.push_back(link.file + " " + link.from + " " + link.to);
    // Sorting frees the test from the order in which the files are visited; "CMakeLists.txt" comes
    // before "src/" because capitals sort first.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(Joined(found),
              "CMakeLists.txt kerbside_hub kerbside_core src/Layers.cmake kerbside_snake kerbside_hub");
}

TEST(IncludeLayering, TableRejectsALineWithoutAColon) {
    EXPECT_THROW(ReadTable("core:\nhub core\n"), std::runtime_error);
}

TEST(IncludeLayering, CycleIsFoundAndNamed) {
    // The walk starts at a, the first key of the map, and goes to b, c and back to a. In the
    // second table c is reached both through b and from a directly, which is no cycle.
    EXPECT_EQ(Joined(ReadTable("a: b\nb: c\nc: a\n").FindCycle()), "a b c a");
    EXPECT_EQ(Joined(ReadTable("a: b c\nb: c\nc:\n").FindCycle()), "");
}

} // namespace
} // namespace kerbside
