/*
 * Checks that SmallFileReader::Read accepts a regular file up to and including a byte limit, and
 * turns down everything else with a message and without touching the output text. The files are
 * made in a temporary directory for each test.
 */
#include "core/SmallFileReader.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace kerbside {
namespace {

TEST(SmallFileReader, ReadsARegularFileUpToTheLimit) {
    TempDir dir;
    const std::string path = (dir / "exact.json").string();
    // The unnamed stream closes at the end of the statement, so all 64 bytes are on disk before
    // the read.
    std::ofstream(path) << std::string(64, 'x');
    std::string text, error;
    ASSERT_TRUE(SmallFileReader::Read(path, 64, text, error)) << error;
    EXPECT_EQ(text, std::string(64, 'x'));
}

// None of these may hang (a FIFO without a writer) or grow without end (/dev/zero).
TEST(SmallFileReader, RefusesWhatIsNotASmallRegularFile) {
    TempDir dir;
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = (dir / "large.json").string();
    // One byte above the limit, the smallest size that must be refused.
    std::ofstream(large) << std::string(65, 'x');
    struct Case {
        std::string path;
        const char* says;
    };
    const Case cases[] = {
        {fifo, "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir.Path().string(), "not a regular file"},
        {large, "larger than 64 bytes"},
        {(dir / "missing.json").string(), "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A marker left in place shows that a failed read keeps the caller's text.
        std::string text = "untouched", error;
        EXPECT_FALSE(SmallFileReader::Read(c.path, 64, text, error));
        EXPECT_EQ(error, c.says);
        EXPECT_EQ(text, "untouched");
    }
}

TEST(SmallFileReader, ShowsLimitsInTheirUnit) {
    // The largest unit that fits is used: 512 * 1024 bytes become KiB, while 300 stay bytes.
    EXPECT_EQ(SmallFileReader::SizeText(SmallFileReader::kOneMebibyte), "1 MiB");
    EXPECT_EQ(SmallFileReader::SizeText(512 * 1024), "512 KiB");
    EXPECT_EQ(SmallFileReader::SizeText(300), "300 bytes");
}

} // namespace
} // namespace kerbside
