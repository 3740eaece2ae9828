/*
 * Draws the main menu's title sign and button icons straight into an ImGui draw list and keeps no
 * state between calls. A draw list paints in call order, so the sign has to be added before the
 * title's words or it would cover them. For a button, IconFor turns its object name into an Icon,
 * and DrawIcon then sizes and places that icon from the button's height.
 */
#include "hud/MenuArtPainter.hpp"

#include "scenes/MenuObjectNames.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kerbside {
namespace {

constexpr ImU32 kSignYellow = IM_COL32(250, 199, 22, 235);
constexpr ImU32 kSignEdge = IM_COL32(30, 30, 32, 255);
constexpr ImU32 kCheckerDark = IM_COL32(18, 18, 20, 255);
constexpr ImU32 kCheckerLight = IM_COL32(245, 245, 238, 255);
constexpr float kPi = 3.14159265f;

// A row of black and white squares from x0 to x1, `size` high, starting at y.
void AddCheckerRow(ImDrawList& list, float x0, float x1, float y, float size, bool startDark) {
    bool dark = startDark;
    // The last square is clipped at x1, and a remainder under half a pixel is skipped so that
    // rounding in the summed x adds no sliver: with size 16, a row from 0 to 40 gets squares
    // ending at 16, 32 and 40. The size must be above zero or x would not advance.
    for (float x = x0; x < x1 - 0.5f; x += size, dark = !dark)
        list.AddRectFilled({x, y}, {std::min(x + size, x1), y + size}, dark ? kCheckerDark : kCheckerLight);
}

void AddGear(ImDrawList& list, ImVec2 c, float r, ImU32 color) {
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / kTeeth;
        const ImVec2 d{std::cos(a), std::sin(a)}, side{-d.y, d.x};
        const float w = r * 0.22f;
        const ImVec2 in{c.x + d.x * r * 0.6f, c.y + d.y * r * 0.6f}, out{c.x + d.x * r, c.y + d.y * r};
        list.AddQuadFilled({in.x - side.x * w, in.y - side.y * w}, {out.x - side.x * w, out.y - side.y * w},
                           {out.x + side.x * w, out.y + side.y * w}, {in.x + side.x * w, in.y + side.y * w},
                           color);
    }
    // The ring is 0.3r thick about 0.55r, so it covers 0.4r to 0.7r: it overlaps the teeth, which
    // start at 0.6r, and leaves the hub open.
    list.AddCircle(c, r * 0.55f, color, 20, r * 0.3f);
}

void AddExit(ImDrawList& list, ImVec2 c, float r, ImU32 color) {
    const float t = std::max(2.f, r * 0.16f);
    // A door frame open on the right, and an arrow going out through it.
    list.AddLine({c.x - r * 0.2f, c.y - r}, {c.x - r * 0.9f, c.y - r}, color, t);
    list.AddLine({c.x - r * 0.9f, c.y - r}, {c.x - r * 0.9f, c.y + r}, color, t);
    list.AddLine({c.x - r * 0.9f, c.y + r}, {c.x - r * 0.2f, c.y + r}, color, t);
    // The shaft runs 0.1r into the arrowhead, whose base is at 0.4r, so no gap shows between them.
    list.AddLine({c.x - r * 0.4f, c.y}, {c.x + r * 0.5f, c.y}, color, t);
    list.AddTriangleFilled({c.x + r, c.y}, {c.x + r * 0.4f, c.y - r * 0.5f}, {c.x + r * 0.4f, c.y + r * 0.5f},
                           color);
}

} // namespace

void MenuArtPainter::DrawTitleSign(ImDrawList& list, const HudLayout& layout, const ScreenRect& rect,
                                   float textWidth, float textHeight) {
    const float padX = layout.Pixels(48), padY = layout.Pixels(10);
    const float square = std::max(4.f, std::round(layout.Pixels(16)));
    const float width = std::min(rect.width, textWidth + 2 * padX);
    const float height = textHeight + 2 * padY + 2 * square;
    const float x0 = rect.centreX() - width / 2, y0 = rect.centreY() - height / 2;
    const float rounding = layout.Pixels(14);
    // A shadow under the sign, the plate, the chequered bands at its top and bottom, the edge.
    list.AddRectFilled({x0 + layout.Pixels(6), y0 + layout.Pixels(8)},
                       {x0 + width + layout.Pixels(6), y0 + height + layout.Pixels(8)}, IM_COL32(0, 0, 0, 90),
                       rounding);
    list.AddRectFilled({x0, y0}, {x0 + width, y0 + height}, kSignYellow, rounding);
    // Starting the rows one corner radius in keeps the square checks clear of the plate's rounded
    // corners.
    const float inset = rounding;
    AddCheckerRow(list, x0 + inset, x0 + width - inset, y0 + layout.Pixels(4), square, true);
    AddCheckerRow(list, x0 + inset, x0 + width - inset, y0 + height - square - layout.Pixels(4), square,
                  false);
    list.AddRect({x0, y0}, {x0 + width, y0 + height}, kSignEdge, rounding, 0,
                 std::max(2.f, layout.Pixels(5)));
}

MenuArtPainter::Icon MenuArtPainter::IconFor(const char* objectName) {
    // The match is exact and case-sensitive, and strcmp needs a name that is not null.
    if (std::strcmp(objectName, MenuObjectNames::kPlayButton) == 0)
        return Icon::Play;
    if (std::strcmp(objectName, MenuObjectNames::kSettingsButton) == 0)
        return Icon::Settings;
    if (std::strcmp(objectName, MenuObjectNames::kExitButton) == 0)
        return Icon::Exit;
    return Icon::None;
}

void MenuArtPainter::DrawIcon(ImDrawList& list, Icon icon, const ScreenRect& button, unsigned color) {
    const float r = button.height * 0.22f;
    // For a button 100 pixels tall, r is 22 and the centre lies 55 in from the left edge, so the
    // icon stays within 33 to 77 whatever the button's width.
    const ImVec2 c{button.x + button.height * 0.55f, button.centreY()};
    switch (icon) {
    case Icon::Play:
        list.AddTriangleFilled({c.x - r * 0.7f, c.y - r}, {c.x + r, c.y}, {c.x - r * 0.7f, c.y + r}, color);
        break;
    case Icon::Settings:
        AddGear(list, c, r, color);
        break;
    case Icon::Exit:
        AddExit(list, c, r, color);
        break;
    case Icon::None:
        break;
    }
}

} // namespace kerbside
