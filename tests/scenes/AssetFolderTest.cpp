/*
 * Checks that the data folder is found from the executable's path, and that a folder chosen by
 * hand replaces the default until it is cleared.
 */
#include "scenes/AssetFolder.hpp"

#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace kerbside {
namespace {

// An empty JSON object is enough here, as these tests look for the folder and do not load the
// city.
void MakeData(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "city.json") << "{}";
}

TEST(AssetFolderTest, TheDataIsFoundBesideTheExecutableWhereverTheTreeLies) {
    struct Case {
        const char* name;
        const char* dataFolder; // relative to the tree's root; nullptr: none
        const char* found;      // relative to the tree's root; nullptr: nothing
    };
    const Case cases[] = {
        {"an install", "share/kerbside", "share/kerbside"},
        {"the build tree", "bin/assets", "bin/assets"},
        {"a folder without the city", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case, so data made for an earlier one cannot be found.
        TempDir root;
        std::filesystem::create_directories(root / "bin");
        if (c.dataFolder)
            MakeData(root / c.dataFolder);
        const auto found = AssetFolder::BesideExecutable(root / "bin" / "kerbside");
        if (!c.found) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        // Paths compare element by element, so a result still holding ".." would not match.
        EXPECT_EQ(*found, (root / c.found).lexically_normal());
    }
}

TEST(AssetFolderTest, AChosenFolderIsWhereEveryDataFileIsRead) {
    const std::filesystem::path before = AssetFolder::Path();
    EXPECT_TRUE(AssetFolder::HoldsAssets(before)) << "the build's own data, for tests and benchmarks";
    TempDir other;
    AssetFolder::Use(other.Path());
    EXPECT_EQ(AssetFolder::Path(), other.Path());
    // An empty path brings the default back, which also keeps the choice from reaching later
    // tests.
    AssetFolder::Use({});
    EXPECT_EQ(AssetFolder::Path(), before);
}

} // namespace
} // namespace kerbside
