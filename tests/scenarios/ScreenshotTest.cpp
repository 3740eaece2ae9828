/*
 * Runs the executable in an offscreen window, has it save a picture, and judges the picture by
 * counting pixels instead of comparing it with a stored image. Screenshot starts the program and
 * loads the result; the counting functions then look at the whole picture or at a rectangle in
 * fractions of its size. Pictures taken with the same temporary folder share a settings file,
 * which the test of a second game depends on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "services/SqliteSettingsStore.hpp"
#include "support/ProcessRunner.hpp"
#include "support/TempDir.hpp"

namespace kerbside {
namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Rows are stored one after another, three bytes to a pixel: with a width of 1280, (2, 1)
    // starts at byte (1280 + 2) * 3 = 3846. There is no bounds check, so x and y must lie inside
    // the picture.
    const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

Picture Load(const std::filesystem::path& path) {
    Picture p;
    int channels = 0;
    // The final 3 asks for RGB whatever the file holds, which makes the size copied below right. A
    // file that cannot be read leaves rgb empty.
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
    if (data)
        p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    return p;
}

// Pixels of near-white text inside a rectangle given in fractions of the picture.
int WhitePixels(const Picture& p, float x0, float y0, float x1, float y1) {
    int count = 0;
    // The far edges are exclusive: from 0.75 to 1 of 1280 columns, x runs from 960 to 1279, so a
    // fraction of 1 stays inside.
    for (int y = static_cast<int>(y0 * p.height); y < static_cast<int>(y1 * p.height); ++y)
        for (int x = static_cast<int>(x0 * p.width); x < static_cast<int>(x1 * p.width); ++x) {
            const unsigned char* c = p.At(x, y);
            if (c[0] > 220 && c[1] > 220 && c[2] > 220)
                ++count;
        }
    return count;
}

size_t DistinctColours(const Picture& p) {
    std::set<unsigned> colours;
    // Looks at every seventh pixel, which is enough to tell a drawn picture from a blank one. As
    // 1280 is not a multiple of 7, the columns sampled shift from row to row.
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3 * 7)
        colours.insert(p.rgb[i] << 16 | p.rgb[i + 1] << 8 | p.rgb[i + 2]);
    return colours.size();
}

// Pixels of the store notice's dark red box inside a rectangle given in fractions of the picture.
int NoticeRedPixels(const Picture& p, float x0, float y0, float x1, float y1) {
    int count = 0;
    for (int y = static_cast<int>(y0 * p.height); y < static_cast<int>(y1 * p.height); ++y)
        for (int x = static_cast<int>(x0 * p.width); x < static_cast<int>(x1 * p.width); ++x) {
            const unsigned char* c = p.At(x, y);
            // Red must be more than three times each other channel: (120, 30, 30) counts, (120,
            // 50, 50) does not.
            if (c[0] > 100 && c[0] > 3 * c[1] && c[0] > 3 * c[2])
                ++count;
        }
    return count;
}

Picture Screenshot(const TempDir& dir, int scene, const std::string& name) {
    auto png = dir / name;
    auto result = test::RunProcess(KERBSIDE_EXECUTABLE,
                                   {"--scene", std::to_string(scene), "--frames", "40", "--screenshot",
                                    png.string(), "--store", (dir / "s.sqlite3").string()},
                                   {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    return Load(png);
}

TEST(Screenshot, TheMenuShowsItsButtonsWithTheirWords) {
    TempDir dir;
    Picture menu = Screenshot(dir, 0, "menu.png");
    ASSERT_EQ(menu.width, 1280);
    ASSERT_EQ(menu.height, 720);
    EXPECT_GT(DistinctColours(menu), 8u) << "a blank picture";
    EXPECT_GT(WhitePixels(menu, 0.3f, 0.3f, 0.7f, 0.8f), 200) << "no button labels drawn";
}

TEST(Screenshot, TheCityShowsTheStreetsTheTaxiAndTheHud) {
    TempDir dir;
    Picture city = Screenshot(dir, 1, "city.png");
    ASSERT_EQ(city.width, 1280);
    EXPECT_GT(DistinctColours(city), 40u) << "the world was not drawn";
    // The request button's words on the right of the screen.
    EXPECT_GT(WhitePixels(city, 0.75f, 0.1f, 1.f, 0.3f), 100);
}

// A second game on the same settings file plays, but tells the player that nothing is saved.
TEST(Screenshot, ASecondGameOnTheSameFileSaysOnScreenThatProgressIsNotSaved) {
    // The picture taken alone comes first, while nothing else holds the store, and shows that the
    // strip has no red of its own.
    TempDir dir;
    Picture alone = Screenshot(dir, 0, "alone.png");
    Picture second;
    {
        // Keeps the settings file open while the program runs, standing in for the first game.
        SqliteSettingsStore firstGame(dir / "s.sqlite3");
        second = Screenshot(dir, 0, "second.png");
    }
    ASSERT_EQ(second.width, 1280);
    EXPECT_EQ(NoticeRedPixels(alone, 0.2f, 0, 0.8f, 0.05f), 0);
    // The strip is 768 by 36 pixels, about 27600, so the box must fill roughly a fifth of it.
    EXPECT_GT(NoticeRedPixels(second, 0.2f, 0, 0.8f, 0.05f), 5000) << "no notice box";
    EXPECT_GT(WhitePixels(second, 0.2f, 0, 0.8f, 0.05f), 200) << "no words in the notice";
}

} // namespace
} // namespace kerbside
