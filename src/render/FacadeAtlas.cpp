/*
 * Paints the facade atlas into one RGBA buffer with nothing but rectangles. For each look, Pixels
 * first covers all three cells with wall, then UpperFloor, ShopFront and Door paint their details
 * over it. They draw through a CellPainter, which shifts cell coordinates to the right place in
 * the buffer and writes the kind of surface into alpha. Later shapes overwrite earlier ones, so
 * the order of the calls decides what is seen.
 */
#include "render/FacadeAtlas.hpp"

#include <algorithm>
#include <cstddef>

namespace kerbside {
namespace {

// Plain ints, so that adding a streak or grain may pass 255 without wrapping; Set clamps the
// result.
struct Rgb {
    int r, g, b;
};

// Paints into one cell; coordinates are in texels of the cell, y up from the floor line.
class CellPainter {
  public:
    // Keeps a reference to the buffer, which must outlive the painter and already have its full
    // size.
    CellPainter(std::vector<std::uint8_t>& pixels, int column, int look)
        : m_pixels(pixels), m_x0(column * FacadeAtlas::kCell), m_y0(look * FacadeAtlas::kCell) {}

    // The upper bounds are exclusive. Clipping to the cell keeps a shape from spilling into its
    // neighbours, since Set itself checks nothing.
    void Fill(int x0, int y0, int x1, int y1, Rgb c, std::uint8_t kind) {
        for (int y = std::max(y0, 0); y < std::min(y1, FacadeAtlas::kCell); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, FacadeAtlas::kCell); ++x)
                Set(x, y, c, kind);
    }
    // A pane with a lighter streak across it, as glass catches the sky.
    void Glass(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = std::max(y0, 0); y < std::min(y1, FacadeAtlas::kCell); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, FacadeAtlas::kCell); ++x) {
                // Diagonal stripes measured from the pane's own corner: along the bottom row
                // texels 0 to 4 are lighter, 5 to 22 plain, and 23 starts the next stripe.
                int streak = ((x - x0) + (y - y0)) % 23 < 5 ? 22 : 0;
                Set(x, y, {c.r + streak, c.g + streak, c.b + streak}, FacadeAtlas::kGlass);
            }
    }
    // The border lies outside the given rectangle, so the pane keeps its full size. The lower and
    // upper strips take in the corners, and the side strips fill only the height between them.
    void Frame(int x0, int y0, int x1, int y1, int width, Rgb c) {
        Fill(x0 - width, y0 - width, x1 + width, y0, c, FacadeAtlas::kPaint);
        Fill(x0 - width, y1, x1 + width, y1 + width, c, FacadeAtlas::kPaint);
        Fill(x0 - width, y0, x0, y1, c, FacadeAtlas::kPaint);
        Fill(x1, y0, x1 + width, y1, c, FacadeAtlas::kPaint);
    }
    // Plain wall with a little grain, and the darker line where one floor meets the next.
    void Wall(int grain, bool bricks) {
        // Covers the whole cell, so it has to run before any detail is painted.
        for (int y = 0; y < FacadeAtlas::kCell; ++y)
            for (int x = 0; x < FacadeAtlas::kCell; ++x) {
                // The top four bits of the hash give 0..15, which less 8 makes a grain of -8..7
                // around 236.
                int noise = static_cast<int>(
                                (static_cast<unsigned>(x * 7919 + y * 104729 + grain) * 2654435761u) >> 28) -
                            8;
                int v = 236 + noise;
                // Courses are five texels high with joints every twelve, and every second course
                // is shifted by six: joints fall at x = 0 and 12 in the row y = 1, but at x = 6
                // and 18 in y = 6.
                if (bricks && (y % 5 == 0 || (x + (y / 5 % 2) * 6) % 12 == 0))
                    v -= 34;
                Set(x, y, {v, v, v}, FacadeAtlas::kWall);
            }
        Fill(0, 0, FacadeAtlas::kCell, 3, {190, 190, 190}, FacadeAtlas::kWall);
    }

  private:
    void Set(int x, int y, Rgb c, std::uint8_t kind) {
        // Column 1, look 2, x = 5, y = 3 is texel 131 * 192 + 69 = 25221, so byte 100884.
        size_t i = (static_cast<size_t>(m_y0 + y) * FacadeAtlas::kWidth + static_cast<size_t>(m_x0 + x)) * 4;
        m_pixels[i] = static_cast<std::uint8_t>(std::clamp(c.r, 0, 255));
        m_pixels[i + 1] = static_cast<std::uint8_t>(std::clamp(c.g, 0, 255));
        m_pixels[i + 2] = static_cast<std::uint8_t>(std::clamp(c.b, 0, 255));
        m_pixels[i + 3] = kind;
    }

    std::vector<std::uint8_t>& m_pixels;
    int m_x0, m_y0;
};

constexpr Rgb kPane{52, 68, 86};
constexpr Rgb kDarkPane{34, 46, 60};
constexpr Rgb kWhiteFrame{228, 226, 218};
constexpr Rgb kDarkFrame{64, 66, 70};
// Awnings over the shops, one colour per look.
constexpr Rgb kAwnings[FacadeAtlas::kLooks] = {{178, 52, 44},  {46, 110, 72}, {42, 84, 150}, {200, 120, 40},
                                               {120, 60, 110}, {60, 64, 70},  {40, 90, 100}, {170, 150, 60}};

// Looks 0 to 6 have their own case and the last one, 7, takes the default.
void UpperFloor(CellPainter& p, int look) {
    switch (look) {
    case 0: // plaster, one tall window with a sill
        p.Glass(20, 14, 44, 52, kPane);
        p.Frame(20, 14, 44, 52, 2, kWhiteFrame);
        p.Fill(16, 9, 48, 12, {200, 198, 190}, FacadeAtlas::kPaint);
        break;
    case 1: // brick, two windows
        p.Glass(9, 16, 27, 50, kPane);
        p.Glass(37, 16, 55, 50, kPane);
        p.Frame(9, 16, 27, 50, 2, {236, 232, 222});
        p.Frame(37, 16, 55, 50, 2, {236, 232, 222});
        break;
    case 2: // panel block, a band of windows
        p.Glass(3, 20, 61, 46, kPane);
        // Posts start at 3, 17, 31, 45 and 59; the last ends at 61, flush with the glass.
        for (int x = 3; x < 61; x += 14)
            p.Fill(x, 20, x + 2, 46, {150, 150, 150}, FacadeAtlas::kPaint);
        break;
    case 3: // classic, window with green shutters and a lintel
        p.Glass(22, 12, 42, 50, kPane);
        p.Fill(14, 12, 21, 50, {58, 104, 70}, FacadeAtlas::kPaint);
        p.Fill(43, 12, 50, 50, {58, 104, 70}, FacadeAtlas::kPaint);
        p.Fill(18, 52, 46, 57, {206, 200, 186}, FacadeAtlas::kPaint);
        break;
    case 4: // office, wide window in a thin dark frame
        p.Glass(6, 12, 58, 54, kPane);
        p.Frame(6, 12, 58, 54, 2, kDarkFrame);
        p.Fill(31, 12, 33, 54, kDarkFrame, FacadeAtlas::kPaint);
        break;
    case 5: // curtain wall of glass
        // The glass fills the cell and hides the wall's floor line, so the bars below draw one of
        // their own.
        p.Glass(0, 0, 64, 64, kDarkPane);
        p.Fill(0, 0, 2, 64, {90, 100, 112}, FacadeAtlas::kPaint);
        p.Fill(0, 0, 64, 3, {90, 100, 112}, FacadeAtlas::kPaint);
        p.Fill(31, 0, 33, 64, {90, 100, 112}, FacadeAtlas::kPaint);
        break;
    case 6: // glass over dark spandrel bands
        p.Glass(0, 16, 64, 64, {44, 70, 84});
        p.Fill(0, 0, 64, 16, {42, 58, 64}, FacadeAtlas::kPaint);
        p.Fill(0, 0, 2, 64, {120, 130, 136}, FacadeAtlas::kPaint);
        break;
    default: // stucco with a balcony
        p.Glass(18, 18, 46, 58, kPane);
        p.Frame(18, 18, 46, 58, 2, kWhiteFrame);
        // Painted after the window, so that the balcony hides its lowest rows.
        p.Fill(10, 14, 54, 24, {70, 70, 74}, FacadeAtlas::kPaint);
        p.Fill(10, 10, 54, 14, {150, 150, 150}, FacadeAtlas::kPaint);
        break;
    }
}

void ShopFront(CellPainter& p, int look) {
    p.Fill(0, 3, 64, 9, {96, 92, 88}, FacadeAtlas::kPaint);
    p.Glass(4, 9, 60, 42, {70, 86, 96});
    p.Frame(4, 9, 60, 42, 2, kDarkFrame);
    // The look indexes the awning table directly and must be below kLooks.
    Rgb awning = kAwnings[look];
    // Two passes make the stripes: the awning's colour at 0, 8, 16 and so on, the pale one in the
    // gaps at 4, 12, 20.
    for (int x = 0; x < 64; x += 8)
        p.Fill(x, 44, x + 4, 54, awning, FacadeAtlas::kPaint);
    for (int x = 4; x < 64; x += 8)
        p.Fill(x, 44, x + 4, 54, {236, 232, 222}, FacadeAtlas::kPaint);
}

void Door(CellPainter& p, int look) {
    p.Fill(0, 3, 64, 9, {96, 92, 88}, FacadeAtlas::kPaint);
    p.Fill(20, 3, 44, 42, {92, 62, 40}, FacadeAtlas::kPaint);
    // The pane goes on after the door leaf, which would otherwise cover it.
    p.Glass(24, 26, 40, 38, kPane);
    p.Frame(20, 3, 44, 42, 2, kDarkFrame);
    p.Fill(18, 46, 46, 54, kAwnings[look], FacadeAtlas::kPaint);
    p.Glass(50, 14, 60, 40, kPane);
    p.Glass(4, 14, 14, 40, kPane);
}

} // namespace

std::vector<std::uint8_t> FacadeAtlas::Pixels() {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int look = 0; look < kLooks; ++look) {
        for (int column = 0; column < kColumns; ++column) {
            CellPainter p(pixels, column, look);
            // A different grain number for each cell keeps the speckle from repeating between
            // them; only look 1 has bricks.
            p.Wall(look * 31 + column, look == 1);
        }
        CellPainter upper(pixels, 0, look), shop(pixels, 1, look), door(pixels, 2, look);
        UpperFloor(upper, look);
        ShopFront(shop, look);
        Door(door, look);
    }
    return pixels;
}

} // namespace kerbside
