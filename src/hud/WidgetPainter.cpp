/*
 * Turns widget state into ImGui draw-list shapes and words, with each rectangle taken from the
 * HudLayout passed in. Draw walks the widgets in the order given, so a later one covers an earlier
 * one, picks a routine by the widget's dynamic type, and paints the open drop-down's list last.
 * The routines read the widgets and change nothing in them, so a change of look has to come from
 * the widget's own fields. TextRect decides where a widget's words go, and DrawOverlayBoxes works
 * apart from the widgets, from the entries held by GuiOverlay.
 */
#include "hud/WidgetPainter.hpp"

#include "core/Button.hpp"
#include "core/Dropdown.hpp"
#include "core/GuiOverlay.hpp"
#include "core/Image.hpp"
#include "core/Slider.hpp"
#include "core/Text.hpp"
#include "hud/HudFonts.hpp"
#include "hud/MenuArtPainter.hpp"
#include "hud/ScreenRectCorners.hpp"
#include "hud/SliderGeometry.hpp"
#include "scenes/MenuObjectNames.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace kerbside {
namespace {

// Alpha is left alone, so a held button gets darker without letting more of the background
// through.
Color Scaled(Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

// Greyed: the colour drained towards grey and faded.
Color Greyed(Color c) {
    // For channels from 0 to 1 the result stays between 0.2 and 0.8, so black and white both end
    // up as a visible grey: pure red has a mean of 0.333 and gives 0.4.
    float grey = (c.r + c.g + c.b) / 3.f * 0.6f + 0.2f;
    return {grey, grey, grey, c.a * 0.55f};
}

// Any value other than Left and Right comes out centred, one added to Text::Align later included.
HudText::Align ToAlign(Text::Align a) {
    switch (a) {
    case Text::Align::Left:
        return HudText::Align::Left;
    case Text::Align::Right:
        return HudText::Align::Right;
    default:
        return HudText::Align::Center;
    }
}

// Draw asks this for texts and images only. A button or drop-down that is not enabled is still
// painted, in its greyed look.
bool IsGraphicShown(const Widget& w) {
    return w.enabled;
}

} // namespace

// Either flag is enough to grey the button. DrawButton takes its fill, edge and label from this
// one answer so that they agree.
bool WidgetPainter::LooksDisabled(const Button& button) {
    return !button.interactable || !button.enabled;
}

void WidgetPainter::Draw(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
                         const std::vector<Widget*>& widgets, const Dropdown* openDropdown) {
    // The first cast that fits decides the routine, and a null entry fits none and is passed over.
    // Whether a widget's object is active is not tested here, so the caller's list must already
    // hold only what should be seen.
    for (Widget* w : widgets) {
        if (auto* text = dynamic_cast<Text*>(w)) {
            if (IsGraphicShown(*text))
                DrawText(list, fonts, layout, *text);
        } else if (auto* button = dynamic_cast<Button*>(w)) {
            DrawButton(list, fonts, layout, *button);
        } else if (auto* slider = dynamic_cast<Slider*>(w)) {
            DrawSlider(list, layout, *slider);
        } else if (auto* image = dynamic_cast<Image*>(w)) {
            if (IsGraphicShown(*image))
                DrawImage(list, layout, *image);
        } else if (auto* dropdown = dynamic_cast<Dropdown*>(w)) {
            DrawDropdown(list, fonts, layout, *dropdown);
        }
    }
    // The open list lies over everything else, as it takes the next tap.
    if (openDropdown)
        DrawDropdownList(list, fonts, layout, *openDropdown);
}

ScreenRect WidgetPainter::TextRect(const HudLayout& layout, const Widget& widget) {
    const ScreenRect r = layout.RectOf(widget);
    // A chooser's choice keeps clear of its arrow at the right.
    if (dynamic_cast<const Dropdown*>(&widget)) {
        // The same 0.22 as in DrawDropdown; the two must change together. With a box 200 wide and
        // 50 high and Pixels(n) equal to n, the arrow is 11, the words run from 16 to 162, and the
        // triangle starts at 162.
        const float arrow = r.height * 0.22f;
        return {r.x + layout.Pixels(16), r.y, r.width - layout.Pixels(32) - arrow * 2, r.height};
    }
    // Widgets that are neither drop-downs nor buttons keep their whole rectangle.
    auto* button = dynamic_cast<const Button*>(&widget);
    if (!button)
        return r;
    // A notice's words keep clear of its coloured bar.
    if (button->notice)
        return {r.x + layout.Pixels(24), r.y, r.width - layout.Pixels(32), r.height};
    // The inset is equal on both sides, so a centred label stays in the middle of the button.
    return {r.x + layout.Pixels(8), r.y, r.width - layout.Pixels(16), r.height};
}

void WidgetPainter::DrawText(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
                             const Text& text) {
    // The title is recognised by its object's name, not by its type or a flag: under another name
    // it would be drawn as an ordinary text.
    if (text.gameObject().name == MenuObjectNames::kTitle) {
        // The game's name on its roof sign, in the sign's dark letters.
        const float pixels = layout.TextPixelsOf(text, text.fontSize);
        // Measured at the same pixel size as the letters are drawn below, so that the sign is
        // given the true size of the words. The sign goes into the list first and the letters land
        // on top of it.
        const auto [w, h] = HudText::Measure(fonts, pixels, text.text);
        MenuArtPainter::DrawTitleSign(list, layout, TextRect(layout, text), w, h);
        // Only the alpha comes from the text's own colour, so fading the text still fades the
        // letters.
        Color letters{0.1f, 0.1f, 0.11f, text.color.a};
        m_text.Draw(list, fonts, pixels, TextRect(layout, text), text.text, letters, ToAlign(text.alignment),
                    false);
        return;
    }
    m_text.Draw(list, fonts, layout.TextPixelsOf(text, text.fontSize), TextRect(layout, text), text.text,
                text.color, ToAlign(text.alignment), text.outline);
}

void WidgetPainter::DrawNotice(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
                               const Button& notice) {
    // A dim strip with a bar of the notice's colour at its left, the text in that colour: read,
    // not pressed; no raised box, no edge, no pressed look.
    ScreenRect r = layout.RectOf(notice);
    list.AddRectFilled(TopLeft(r), BottomRight(r), HudText::ToImColor({0, 0, 0, 0.5f}), layout.Pixels(4));
    // At least two pixels wide, so the coloured bar does not vanish when the layout scale is
    // small.
    ScreenRect bar{r.x, r.y, std::max(2.f, layout.Pixels(8)), r.height};
    list.AddRectFilled(TopLeft(bar), BottomRight(bar), HudText::ToImColor(notice.color));
    m_text.Draw(list, fonts, layout.TextPixelsOf(notice, notice.fontSize), TextRect(layout, notice),
                notice.label, notice.color, HudText::Align::Center, false);
}

void WidgetPainter::DrawButton(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
                               const Button& button) {
    // Leaves before any button state is read, so `interactable` and `held` make no difference to
    // how a notice looks.
    if (button.notice) {
        DrawNotice(list, fonts, layout, button);
        return;
    }
    ScreenRect r = layout.RectOf(button);
    bool disabled = LooksDisabled(button);
    // Disabled is tested before held: a button that is switched off under a finger turns grey
    // instead of showing as pressed.
    Color fill = disabled ? Greyed(button.color) : button.held ? Scaled(button.color, 0.7f) : button.color;
    // A quarter of the height, up to a cap of 18 layout units. With Pixels(18) equal to 18, a
    // height of 40 gives 10 and a height of 100 gives 18.
    float rounding = std::min(r.height * 0.25f, layout.Pixels(18));
    list.AddRectFilled(TopLeft(r), BottomRight(r), HudText::ToImColor(fill), rounding);
    Color edge = disabled ? Color{0.6f, 0.6f, 0.6f, 0.35f} : Color{1, 1, 1, button.held ? 0.65f : 0.3f};
    list.AddRect(TopLeft(r), BottomRight(r), HudText::ToImColor(edge), rounding, 0,
                 std::max(1.f, layout.Pixels(3)));
    // A copy, so the fading below does not reach the widget. The icon takes this colour too and
    // greys along with the words.
    Color label = button.textColor;
    if (disabled)
        label.a *= 0.45f;
    m_text.Draw(list, fonts, layout.TextPixelsOf(button, button.fontSize), TextRect(layout, button),
                button.label, label, HudText::Align::Center, false);
    // The icon is looked up by the object's name, so renaming a button's object can change its
    // picture.
    MenuArtPainter::DrawIcon(list, MenuArtPainter::IconFor(button.gameObject().name.c_str()), r,
                             HudText::ToImColor(label));
}

void WidgetPainter::DrawSlider(ImDrawList& list, const HudLayout& layout, const Slider& slider) {
    ScreenRect r = layout.RectOf(slider);
    // The held flag is passed for the drawn knob only; WidgetPointer builds its geometry with
    // false, so what can be touched does not depend on the slider being held.
    const SliderGeometry geometry(r, slider.held);
    float rounding = r.height * 0.5f;
    list.AddRectFilled(TopLeft(r), BottomRight(r), HudText::ToImColor({0, 0, 0, 0.45f}), rounding);
    float t = slider.normalizedValue();
    // With a knob, the fill must end where the knob sits, so KnobX gives the place. A gauge has no
    // knob and uses the full track: a share of 0.25 on a width of 200 ends 50 pixels in.
    const float knobX = slider.interactable ? geometry.KnobX(t) : r.x + r.width * t;
    // A steering wheel fills from its middle to the knob; a gauge or a volume from the left.
    const float from = slider.fillsFromCentre ? r.centreX() : r.x;
    // Sorted because the knob may lie on either side of the middle: on a track from 0 to 200, a
    // knob at 60 fills 60 to 100 and one at 140 fills 100 to 140.
    const float left = std::min(from, knobX), right = std::max(from, knobX);
    // A centred fill under half a pixel is left out, so a wheel at rest shows no sliver.
    if (slider.fillsFromCentre ? right - left > 0.5f : t > 0) {
        ScreenRect fill{left, r.y, right - left, r.height};
        // A left fill is at least as wide as the track is high, leaving room for both rounded
        // ends: on a track 200 by 20, a share of 0.02 would be 4 wide and is drawn 20 wide.
        if (!slider.fillsFromCentre)
            fill.width = std::max(fill.width, std::min(r.width, r.height));
        list.AddRectFilled(TopLeft(fill), BottomRight(fill), HudText::ToImColor(slider.fillColor), rounding);
    }
    list.AddRect(TopLeft(r), BottomRight(r), HudText::ToImColor({1, 1, 1, 0.35f}), rounding, 0,
                 std::max(1.f, layout.Pixels(2)));
    if (slider.interactable) {
        ImVec2 knob(knobX, r.centreY());
        float radius = geometry.knobRadius();
        list.AddCircleFilled(knob, radius, HudText::ToImColor({1, 1, 1, 0.95f}), 24);
        list.AddCircle(knob, radius, HudText::ToImColor({0, 0, 0, 0.5f}), 24,
                       std::max(1.f, layout.Pixels(2)));
    }
}

void WidgetPainter::DrawImage(ImDrawList& list, const HudLayout& layout, const Image& image) {
    if (image.color.a <= 0)
        return;
    ScreenRect r = layout.RectOf(image);
    // Clamped so that a fill can neither outgrow the picture's rectangle nor turn negative.
    float amount = std::clamp(image.fillAmount, 0.f, 1.f);
    // The pause curtain comes down from the top; a horizontal fill grows from the left.
    if (image.fillMethod == Image::FillMethod::Vertical)
        r.height *= amount;
    if (image.fillMethod == Image::FillMethod::Horizontal)
        r.width *= amount;
    // Tested after the fill is applied, so a fill amount of 0 draws nothing.
    if (r.width <= 0 || r.height <= 0)
        return;
    // The fade overlay's picture is black: its tint goes white at the start of each fade back and only
    // its alpha moves, so it must stay black at either tint.
    const Color tint = image.sprite == "black" ? Color{0, 0, 0, image.color.a} : image.color;
    unsigned colour = HudText::ToImColor(tint);
    if (image.sprite == "circle") {
        // The shorter side is the diameter, so the disc stays round in a rectangle that is not
        // square.
        list.AddCircleFilled(ImVec2(r.centreX(), r.centreY()), std::min(r.width, r.height) * 0.5f, colour,
                             40);
    } else if (image.sprite == "stop") {
        // An octagonal sign.
        ImVec2 points[8];
        float radius = std::min(r.width, r.height) * 0.5f;
        for (int i = 0; i < 8; ++i) {
            // Starting at 22.5 degrees puts flat edges at the top, bottom and sides: the corners
            // at 67.5 and 112.5 degrees share one height. With y growing downwards the corners run
            // clockwise, the winding ImGui's smoothed edge relies on.
            float a = (22.5f + 45.f * static_cast<float>(i)) * 3.14159265f / 180.f;
            points[i] = ImVec2(r.centreX() + radius * std::cos(a), r.centreY() + radius * std::sin(a));
        }
        list.AddConvexPolyFilled(points, 8, colour);
    } else {
        // Only a plain picture gets rounded corners. A full-screen one must reach the window's
        // corners, and a partly filled one keeps a straight moving edge.
        bool panel = !image.fullScreen && image.fillMethod == Image::FillMethod::None;
        list.AddRectFilled(TopLeft(r), BottomRight(r), colour,
                           panel ? std::min(r.height * 0.12f, layout.Pixels(14)) : 0);
    }
}

void WidgetPainter::DrawDropdown(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
                                 const Dropdown& dropdown) {
    ScreenRect r = layout.RectOf(dropdown);
    bool usable = dropdown.interactable && dropdown.enabled;
    Color fill = usable ? Color{0.12f, 0.13f, 0.17f, 0.92f} : Color{0.3f, 0.3f, 0.3f, 0.6f};
    float rounding = std::min(r.height * 0.2f, layout.Pixels(12));
    list.AddRectFilled(TopLeft(r), BottomRight(r), HudText::ToImColor(fill), rounding);
    list.AddRect(TopLeft(r), BottomRight(r), HudText::ToImColor({1, 1, 1, 0.35f}), rounding, 0,
                 std::max(1.f, layout.Pixels(2)));
    // A value outside the options, as with an empty list, leaves out the words only; the box and
    // its arrow are still drawn.
    const std::string* current =
        dropdown.value >= 0 && dropdown.value < static_cast<int>(dropdown.options.size())
            ? &dropdown.options[static_cast<size_t>(dropdown.value)]
            : nullptr;
    float arrow = r.height * 0.22f;
    ScreenRect labelRect = TextRect(layout, dropdown);
    if (current)
        m_text.Draw(list, fonts, r.height * 0.5f, labelRect, *current, {1, 1, 1, usable ? 1.f : 0.5f},
                    HudText::Align::Left, false);
    // The middle of the triangle, set so that its right tip ends 16 layout units inside the box.
    // `arrow` is half the triangle's width.
    ImVec2 c(r.right() - layout.Pixels(16) - arrow, r.centreY());
    list.AddTriangleFilled(ImVec2(c.x - arrow, c.y - arrow * 0.5f), ImVec2(c.x + arrow, c.y - arrow * 0.5f),
                           ImVec2(c.x, c.y + arrow * 0.6f),
                           HudText::ToImColor({1, 1, 1, usable ? 0.9f : 0.4f}));
}

void WidgetPainter::DrawDropdownList(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
                                     const Dropdown& dropdown) {
    ScreenRect box = layout.RectOf(dropdown);
    int count = static_cast<int>(dropdown.options.size());
    // Without options there is no first or last row to measure, and the last index would be -1.
    if (count == 0)
        return;
    // Opaque, on a shadow: nothing of the panels below may show through the open list.
    ScreenRect first = layout.DropdownOption(box, 0, count),
               last = layout.DropdownOption(box, count - 1, count);
    // Takes in the rows whether they run down or up from the box. With rows 40 high, the first at
    // 300 and the last at 180, it spans 180 to 340.
    ScreenRect all{first.x, std::min(first.y, last.y), first.width,
                   std::max(first.bottom(), last.bottom()) - std::min(first.y, last.y)};
    float shadow = layout.Pixels(10);
    list.AddRectFilled(ImVec2(all.x + shadow * 0.5f, all.y + shadow),
                       ImVec2(all.right() + shadow, all.bottom() + shadow),
                       HudText::ToImColor({0, 0, 0, 0.5f}), shadow);
    list.AddRectFilled(TopLeft(all), BottomRight(all), HudText::ToImColor({0.16f, 0.17f, 0.22f, 1}));
    for (int i = 0; i < count; ++i) {
        // The same call WidgetPointer uses to find the tapped option, so a row is drawn exactly
        // where it is tapped.
        ScreenRect row = layout.DropdownOption(box, i, count);
        bool chosen = i == dropdown.value;
        list.AddRectFilled(
            TopLeft(row), BottomRight(row),
            HudText::ToImColor(chosen ? Color{0.95f, 0.75f, 0.1f, 1} : Color{0.16f, 0.17f, 0.22f, 1}));
        list.AddRect(TopLeft(row), BottomRight(row), HudText::ToImColor({1, 1, 1, 0.25f}));
        ScreenRect labelRect{row.x + layout.Pixels(16), row.y, row.width - layout.Pixels(32), row.height};
        m_text.Draw(list, fonts, row.height * 0.5f, labelRect, dropdown.options[static_cast<size_t>(i)],
                    chosen ? Color{0.1f, 0.1f, 0.1f, 1} : Color::White(), HudText::Align::Left, false);
    }
}

void WidgetPainter::DrawOverlayBoxes(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout) {
    // One factor scales place, size, corners and letters alike: at 2, a box at 10, 20 lands at 20,
    // 40 with text 32 pixels high.
    const float k = layout.OverlayScale();
    for (const GuiOverlay::BoxEntry& box : GuiOverlay::boxes()) {
        ScreenRect r{box.x * k, box.y * k, box.width * k, box.height * k};
        list.AddRectFilled(TopLeft(r), BottomRight(r), HudText::ToImColor({0, 0, 0, 0.55f}), 3 * k);
        list.AddRect(TopLeft(r), BottomRight(r), HudText::ToImColor({1, 1, 1, 0.3f}), 3 * k);
        // Like an immediate-mode box: its text centred along the top edge.
        ScreenRect top{r.x + 4 * k, r.y + 2 * k, r.width - 8 * k, 20 * k};
        m_text.Draw(list, fonts, 16 * k, top, box.text, Color::White(), HudText::Align::Center, false);
    }
}

} // namespace kerbside
