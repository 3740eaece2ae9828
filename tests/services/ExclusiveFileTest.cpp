/*
 * Checks the two ways ExclusiveFile puts a file on disk: Replace gives a path a whole new text,
 * and CreateEmpty takes a name that is still free. The tests set up files and symbolic links in a
 * temporary folder, make the call, then look at the contents and count the entries, which shows up
 * a temporary file left behind.
 */
#include "services/ExclusiveFile.hpp"

#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kerbside {
namespace {

// A file that cannot be opened also gives an empty string, so an empty result does not by itself
// show that the file exists.
std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::filesystem::path& path, const std::string& text) {
    // The unnamed stream is closed at the end of the statement, so the text is in the file before
    // the caller goes on.
    std::ofstream(path, std::ios::binary) << text;
}

class ExclusiveFileTest : public testing::Test {
  protected:
    // Declared first because the two paths below are built from it, and members are initialised in
    // order of declaration.
    TempDir dir;
    std::filesystem::path target = dir / "settings.sqlite3.ghost-3";
    std::filesystem::path victim = dir / "someone else's file";

    // Nothing but the target, the victim and the links the test planted is left in the folder.
    int FilesInFolder() const {
        // The iterator lists a link as an entry of its own and leaves out the dot entries.
        int count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            ++count;
        return count;
    }
};

TEST_F(ExclusiveFileTest, ReplaceWritesTheWholeTextAndLeavesNoTemporaryFile) {
    std::string error;
    ASSERT_TRUE(ExclusiveFile::Replace(target, "first", error)) << error;
    ASSERT_TRUE(ExclusiveFile::Replace(target, "second, longer", error)) << error;
    EXPECT_EQ(Contents(target), "second, longer");
    EXPECT_EQ(FilesInFolder(), 1);
}

// Links planted where a careless writer would put its temporary file, or in the target's own place,
// never lead a write to the file they point to.
TEST_F(ExclusiveFileTest, ReplaceNeverWritesThroughAPlantedLink) {
    Write(victim, "precious");
    const std::string planted[] = {".new", ".new-1", ".tmp"};
    for (const std::string& suffix : planted) {
        std::filesystem::path link = target;
        // Appends to the file name itself, where the / operator would start a new path level.
        link += suffix;
        std::filesystem::create_symlink(victim, link);
    }
    std::filesystem::create_symlink(victim, target);
    std::string error;
    ASSERT_TRUE(ExclusiveFile::Replace(target, "the ghost", error)) << error;
    EXPECT_EQ(Contents(victim), "precious");
    // is_symlink looks at the entry itself, while Contents would follow a link and could not tell
    // the two apart.
    EXPECT_FALSE(std::filesystem::is_symlink(target)) << "the link in the target's place is replaced";
    EXPECT_EQ(Contents(target), "the ghost");
    // The target and the victim, plus the three planted links, which stay where they were.
    EXPECT_EQ(FilesInFolder(), 2 + 3);
}

TEST_F(ExclusiveFileTest, AFailedReplaceLeavesTheTargetAndNoTemporaryFile) {
    Write(target, "old ghost");
    std::string error;
    // The parent folder does not exist, so nothing can be created there.
    const std::filesystem::path intoMissingFolder = dir / "no such folder" / "ghost";
    EXPECT_FALSE(ExclusiveFile::Replace(intoMissingFolder, "x", error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    EXPECT_EQ(Contents(target), "old ghost");
    EXPECT_EQ(FilesInFolder(), 1);
}

TEST_F(ExclusiveFileTest, CreateEmptyTakesOnlyAFreeName) {
    Write(victim, "precious");
    const std::filesystem::path link = dir / "copy-1";
    std::filesystem::create_symlink(victim, link);
    std::string error;
    EXPECT_FALSE(ExclusiveFile::CreateEmpty(link, error)) << "a link is something";
    EXPECT_FALSE(ExclusiveFile::CreateEmpty(victim, error)) << "so is a file";
    EXPECT_EQ(Contents(victim), "precious");
    // The same call succeeds on a free name, so the refusals above come from the names being
    // taken.
    EXPECT_TRUE(ExclusiveFile::CreateEmpty(dir / "copy-2", error)) << error;
    EXPECT_EQ(Contents(dir / "copy-2"), "");
}

} // namespace
} // namespace kerbside
