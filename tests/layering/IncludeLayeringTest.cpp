#include "layering/IncludeScanner.hpp"
#include "layering/LayerTable.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kerbside {
namespace {

const std::filesystem::path sourceRoot = KERBSIDE_SOURCE_DIR "/src";
const std::filesystem::path tablePath = KERBSIDE_SOURCE_DIR "/tests/layering/allowed-includes.txt";

LayerTable ReadTable(const std::string& text) {
    std::istringstream in(text);
    return LayerTable::Read(in);
}

LayerTable ProjectTable() {
    std::ifstream in(tablePath);
    EXPECT_TRUE(in) << tablePath;
    return LayerTable::Read(in);
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& word : words)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

// The game's own tree: every include between folders is an edge of the table.
TEST(IncludeLayering, SourceIncludesOnlyAllowedFolders) {
    const LayerTable table = ProjectTable();
    for (const IncludeEdge& edge : IncludeScanner::Scan(sourceRoot))
        EXPECT_TRUE(table.Allows(edge.from, edge.to))
            << "src/" << edge.file << ":" << edge.line << " includes " << edge.to << "/ from " << edge.from
            << "/, an edge tests/layering/allowed-includes.txt does not allow";
}

TEST(IncludeLayering, EverySourceFolderHasItsPlaceInTheTable) {
    const LayerTable table = ProjectTable();
    for (const std::string& folder : IncludeScanner::Folders(sourceRoot))
        EXPECT_TRUE(table.Knows(folder)) << "src/" << folder << " is missing from " << tablePath;
}

TEST(IncludeLayering, TableIsAnOrderFromTopToBottom) {
    EXPECT_EQ(Joined(ProjectTable().FindCycle()), "");
}

// The checker itself, on small trees and tables.
TEST(IncludeLayering, ScannerNamesTheFoldersOfEachIncludeAndSkipsLibraries) {
    TempDir dir;
    WriteFile(dir / "hub/Menu.cpp",
              "#include \"hub/Menu.hpp\"\n#include <vector>\n  #  include \"core/Log.hpp\"\n");
    WriteFile(dir / "app/window/Painter.hpp",
              "#pragma once\n#include \"app/Runner.hpp\"\n#include \"Local.hpp\"\n");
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
    EXPECT_EQ(table.LayerOf("application"), "");
    EXPECT_TRUE(table.Allows("app/ghost", "app"));
    EXPECT_TRUE(table.Allows("app", "core/lang"));
    EXPECT_FALSE(table.Allows("app/window", "app/ghost"));
    EXPECT_FALSE(table.Allows("core/lang", "app"));
    EXPECT_FALSE(table.Allows("tools", "core"));
}

TEST(IncludeLayering, TableRejectsALineWithoutAColon) {
    EXPECT_THROW(ReadTable("core:\nhub core\n"), std::runtime_error);
}

TEST(IncludeLayering, CycleIsFoundAndNamed) {
    EXPECT_EQ(Joined(ReadTable("a: b\nb: c\nc: a\n").FindCycle()), "a b c a");
    EXPECT_EQ(Joined(ReadTable("a: b c\nb: c\nc:\n").FindCycle()), "");
}

} // namespace
} // namespace kerbside
