/*
 * Paints the driving overlay into an ImGui draw list: the minimap, the speedometer, the distance
 * and fare line, the turn cue, the key hints, the ghost's gap and the arrow to the target. Draw
 * takes the frame's HudExtras and calls the parts in stacking order, later ones on top; the
 * storage notice is painted by a separate call to DrawNotice. Boxes are kept in layout units and
 * become screen pixels through HudLayout, with a lower bound on many line widths and radii so that
 * they survive a small window. HudReadout decides what the distance and turn texts have to say,
 * and the Write functions word it.
 */
#include "hud/HudExtrasPainter.hpp"

#include "core/Mathf.hpp"
#include "core/lang/Digits.hpp"
#include "core/lang/Texts.hpp"
#include "hud/HudFonts.hpp"
#include "hud/HudReadout.hpp"
#include "hud/MinimapProjection.hpp"
#include "hud/ScreenRectCorners.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace kerbside {
namespace {

// Faster than this the arc stays full while the number goes on rising.
constexpr float kGaugeTopSpeed = 200; // km/h at the end of the dial

// Keeps a point inside the map, on the ray from its centre (the target when it is off the map).
ImVec2 ClampToMap(const ScreenRect& map, float x, float y, float margin) {
    // Both offsets are divided by the larger overshoot, which keeps the direction; clamping x and
    // y separately would bend it. With hx and hy of 105, an offset of (210, 105) gives k = 2 and
    // lands at (105, 52.5). A point inside returns early, so k is above 1 at the division. The
    // margin must stay below half the map's width and height.
    float cx = map.centreX(), cy = map.centreY();
    float dx = x - cx, dy = y - cy;
    float hx = map.width * 0.5f - margin, hy = map.height * 0.5f - margin;
    float k = std::max(std::fabs(dx) / hx, std::fabs(dy) / hy);
    if (k <= 1)
        return {x, y};
    return {cx + dx / k, cy + dy / k};
}

} // namespace

void HudExtrasPainter::Draw(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
                            const HudExtras& extras, const Matrix4& viewProjection,
                            const std::vector<ScreenRect>& covers, std::string_view controlHints) {
    // Stands before the check of show, so the gap is drawn even when the driving overlay is off.
    if (!extras.ghostGap.empty()) {
        const Color colour = extras.aheadOfGhost ? Color{0.45f, 1, 0.5f, 1} : Color{1, 0.5f, 0.45f, 1};
        m_text.Draw(list, fonts, layout.TextPixels(44), layout.Place(extras.ghostGapRect), extras.ghostGap,
                    colour, HudText::Align::Center, true);
    }
    if (!extras.show)
        return;
    DrawMinimap(list, layout, extras);
    DrawSpeedometer(list, fonts, layout, extras);
    DrawReadout(list, fonts, layout, extras);
    DrawTurnCue(list, fonts, layout, extras);
    if (!controlHints.empty())
        DrawHints(list, fonts, layout, extras, controlHints);
    if (extras.hasTarget) {
        // Aimed at the middle of the marker's figure rather than its foot on the kerb.
        Vector3 aim = extras.targetPosition + Vector3{0, 1, 0};
        // Placement gets the same radius that DrawIndicator paints with; keep the two on
        // IndicatorRadius so that the room reckoned for the disc is the room it takes.
        DrawIndicator(
            list, layout,
            TargetIndicator::Place(viewProjection, aim, layout.Screen(), covers, IndicatorRadius(layout)));
    }
}

// Appends without clearing, so the caller can gather its own boxes in the same vector. These are
// the layout boxes, not the painted ones: the turn cue's is added even when there is no turn, and
// the readout's at full width though its backing shrinks to the text. A box moved in HudExtras
// moves here too.
void HudExtrasPainter::AddOwnRects(const HudLayout& layout, const HudExtras& extras,
                                   std::vector<ScreenRect>& rects) {
    if (!extras.show)
        return;
    rects.push_back(layout.Place(extras.minimapRect));
    rects.push_back(layout.Place(extras.speedometerRect));
    rects.push_back(layout.Place(extras.turnCueRect));
    // The distance and fare line: the arrow to a hidden target must never sit on the figure.
    if (extras.hasTarget)
        rects.push_back(layout.Place(extras.readoutRect));
}

float HudExtrasPainter::IndicatorRadius(const HudLayout& layout) {
    // Never under 12 pixels, so the arrowhead stays readable on a small window.
    return std::max(12.f, layout.Pixels(34));
}

std::string HudExtrasPainter::ReadoutText(const HudExtras& extras) {
    std::string text;
    WriteReadoutText(extras, text);
    return text;
}

// Empties out first, so an empty string means there is nothing to show. The fare is only ever
// appended to a distance: without a distance the function has already returned.
void HudExtrasPainter::WriteReadoutText(const HudExtras& extras, std::string& out) {
    out.clear();
    const HudReadout readout = HudReadout::Shown(extras);
    if (!readout.distanceMetres)
        return;
    const Digits metres(std::lround(*readout.distanceMetres));
    Texts::AppendFormatted(out, extras.targetIsDestination ? "hud.toDestination" : "hud.toPassenger",
                           {metres.text()});
    if (readout.fare)
        Texts::AppendFormatted(out, "hud.fare", {Digits(*readout.fare).text()});
}

std::string HudExtrasPainter::TurnCueText(const HudExtras& extras) {
    std::string text;
    WriteTurnCueText(extras, text);
    return text;
}

// Leaves out empty when no turn is due. At 0 metres the wording changes to a turn right now,
// without a figure.
void HudExtrasPainter::WriteTurnCueText(const HudExtras& extras, std::string& out) {
    out.clear();
    const std::optional<HudReadout::TurnCue> turn = HudReadout::Shown(extras).turn;
    if (!turn)
        return;
    if (turn->metres == 0) {
        out = Texts::Get(turn->right ? "hud.turnRightNow" : "hud.turnLeftNow");
        return;
    }
    const Digits metres(turn->metres);
    Texts::AppendFormatted(out, turn->right ? "hud.turnRight" : "hud.turnLeft", {metres.text()});
}

void HudExtrasPainter::DrawTurnCue(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
                                   const HudExtras& extras) {
    const std::optional<HudReadout::TurnCue> turn = HudReadout::Shown(extras).turn;
    // Holds what the wording depends on, the language included: a right turn in 40 m gives {1, 1,
    // 40, language, 0}, no turn {0, 0, 0, language, 0}. Anything new that WriteTurnCueText comes
    // to read belongs in here too; the last place is spare.
    const std::array<long, 5> said{turn ? 1 : 0, turn && turn->right, turn ? turn->metres : 0,
                                   static_cast<long>(Texts::language()), 0};
    const std::string& text = m_turnCue.For(said, [&](std::string& out) { WriteTurnCueText(extras, out); });
    if (text.empty())
        return;
    const ScreenRect box = layout.Place(extras.turnCueRect);
    list.AddRectFilled(TopLeft(box), BottomRight(box), HudText::ToImColor({0, 0, 0, 0.55f}),
                       box.height * 0.3f);
    m_text.Draw(list, fonts, layout.TextPixels(40), box, text, {1, 0.9f, 0.45f, 1}, HudText::Align::Center,
                true);
}

void HudExtrasPainter::DrawReadout(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
                                   const HudExtras& extras) {
    const HudReadout readout = HudReadout::Shown(extras);
    // Here -1 stands for no distance, which keeps it apart from 0 metres, and the separate flag
    // keeps a missing fare apart from a fare of 0. The metres are rounded as in WriteReadoutText,
    // so the key changes exactly when the printed figure does.
    const std::array<long, 5> said{readout.distanceMetres ? std::lround(*readout.distanceMetres) : -1,
                                   readout.fare ? 1 : 0, readout.fare.value_or(0), extras.targetIsDestination,
                                   static_cast<long>(Texts::language())};
    const std::string& text = m_readout.For(said, [&](std::string& out) { WriteReadoutText(extras, out); });
    if (text.empty())
        return;
    ScreenRect r = layout.Place(extras.readoutRect);
    float pixels = layout.TextPixels(36);
    // The backing hugs the text with 20 layout units to spare on each side. Only the centre, top
    // and height of readoutRect count for it, not the width.
    float width = HudText::Measure(fonts, pixels, text).first + layout.Pixels(40);
    ScreenRect box{r.centreX() - width * 0.5f, r.y, width, r.height};
    list.AddRectFilled(TopLeft(box), BottomRight(box), HudText::ToImColor({0, 0, 0, 0.45f}),
                       box.height * 0.3f);
    m_text.Draw(list, fonts, pixels, box, text, {1, 0.9f, 0.45f, 1}, HudText::Align::Center, true);
}

void HudExtrasPainter::DrawIndicator(ImDrawList& list, const HudLayout& layout,
                                     const TargetIndicator::Placement& at) {
    if (!at.shown)
        return;
    // A red disc with a white arrowhead towards the target, like the target on the minimap.
    float radius = IndicatorRadius(layout);
    ImVec2 c(at.x, at.y);
    // Angle 0 points up the screen and grows clockwise, y running downwards: at 0 forward is (0,
    // -1) and side (1, 0), at a quarter turn forward is (1, 0) and side (0, 1).
    ImVec2 forward(std::sin(at.angle), -std::cos(at.angle)), side(std::cos(at.angle), std::sin(at.angle));
    list.AddCircleFilled(c, radius, HudText::ToImColor({0.95f, 0.2f, 0.15f, 0.9f}), 28);
    list.AddCircle(c, radius, HudText::ToImColor(Color::White()), 28, std::max(1.5f, layout.Pixels(4)));
    // A long, notched arrowhead: its direction reads at a glance whichever way it turns.
    auto point = [&](float along, float across) {
        return ImVec2(c.x + (forward.x * along + side.x * across) * radius,
                      c.y + (forward.y * along + side.y * across) * radius);
    };
    ImVec2 tip = point(0.8f, 0), notch = point(-0.25f, 0);
    unsigned white = HudText::ToImColor(Color::White());
    // The notch makes the shape concave, so it is filled as two triangles that share the line from
    // tip to notch.
    list.AddTriangleFilled(tip, point(-0.55f, 0.5f), notch, white);
    list.AddTriangleFilled(tip, notch, point(-0.55f, -0.5f), white);
}

void HudExtrasPainter::DrawHints(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
                                 const HudExtras& extras, std::string_view hints) {
    const ScreenRect rect = layout.Place(extras.keyHintsRect);
    m_text.Draw(list, fonts, HintPixels(fonts, layout, rect, hints), rect, hints, {1, 1, 1, 0.8f},
                HudText::Align::Center, true);
}

// The hints stay one line under the speedometer: on a small window they are drawn smaller rather
// than wrapped up over it.
float HudExtrasPainter::HintPixels(const HudFonts& fonts, const HudLayout& layout, const ScreenRect& rect,
                                   std::string_view hints) {
    const float wanted = layout.TextPixels(24);
    const float width = HudText::Measure(fonts, wanted, hints).first;
    // Text width grows about in step with its size, so one scaling is enough: 1200 pixels of text
    // at size 24 in a box of 1060 become 24 * 1060 / 1200 * 0.98, about 20.8. The last 2 percent
    // are slack, since a line that exactly fills the box could still wrap.
    return width > rect.width && width > 0 ? wanted * rect.width / width * 0.98f : wanted;
}

// Does not look at show and is not called by Draw, so the caller has to call it, after whatever
// the notice should cover.
void HudExtrasPainter::DrawNotice(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
                                  const HudExtras& extras) {
    if (extras.storeNotice.empty())
        return;
    float pixels = layout.Pixels(27);
    float textWidth = HudText::Measure(fonts, pixels, extras.storeNotice).first;
    ScreenRect line = layout.Place(extras.storeNoticeRect);
    float padding = layout.Pixels(24);
    // Built outwards from the line's centre, as the layout box has no width of its own: 300 pixels
    // of text with a padding of 24 make a box 348 wide that starts 174 left of the centre.
    ScreenRect box{line.centreX() - textWidth * 0.5f - padding, line.y, textWidth + 2 * padding, line.height};
    list.AddRectFilled(TopLeft(box), BottomRight(box), HudText::ToImColor({0.55f, 0.08f, 0.06f, 0.85f}),
                       box.height * 0.3f);
    m_text.Draw(list, fonts, pixels, box, extras.storeNotice, Color::White(), HudText::Align::Center, false);
}

// Uses the same car position, span and box as the projection in DrawMinimap, which draws the dart;
// if they differed, the car would drift off its street.
void HudExtrasPainter::MapPoint(const HudExtras& extras, const ScreenRect& map, Vector3 world, float& x,
                                float& y) {
    MinimapProjection::Point p = MinimapProjection(extras.carPosition, extras.minimapSpan, map).ToMap(world);
    x = p.x;
    y = p.y;
}

void HudExtrasPainter::DrawMinimap(ImDrawList& list, const HudLayout& layout, const HudExtras& extras) {
    ScreenRect map = layout.Place(extras.minimapRect);
    float rounding = layout.Pixels(18);
    MinimapProjection projection(extras.carPosition, extras.minimapSpan, map);
    float pixelsPerMetre = projection.pixelsPerMetre();
    list.AddRectFilled(TopLeft(map), BottomRight(map), HudText::ToImColor({0.12f, 0.16f, 0.13f, 0.95f}),
                       rounding);
    // Lines that run past the map are cut at its edge. Everything up to the matching PopClipRect
    // is drawn inside this clip.
    list.PushClipRect(TopLeft(map), BottomRight(map), true);

    // Streets out of the map's reach are skipped.
    float reach = extras.minimapSpan * 0.75f;
    const Vector3 car = extras.carPosition;
    for (const StreetSegment& s : extras.streets) {
        // The segment's bounding box, widened by the whole street width, is tested on each axis. A
        // slanting street may pass without touching the map, which costs only a clipped line; none
        // that reaches the map is dropped.
        float minX = std::min(s.from.x, s.to.x) - s.width, maxX = std::max(s.from.x, s.to.x) + s.width;
        float minZ = std::min(s.from.z, s.to.z) - s.width, maxZ = std::max(s.from.z, s.to.z) + s.width;
        if (maxX < car.x - reach || minX > car.x + reach || maxZ < car.z - reach || minZ > car.z + reach)
            continue;
        float ax, ay, bx, by;
        MapPoint(extras, map, s.from, ax, ay);
        MapPoint(extras, map, s.to, bx, by);
        list.AddLine(ImVec2(ax, ay), ImVec2(bx, by), HudText::ToImColor({0.62f, 0.64f, 0.66f, 1}),
                     std::max(1.5f, s.width * pixelsPerMetre));
    }
    // Starting at 1 pairs each point with the one before it, so a route of no points or a single
    // one draws nothing. Coming after the streets, the route lies on top of them.
    for (size_t i = 1; i < extras.route.size(); ++i) {
        float ax, ay, bx, by;
        MapPoint(extras, map, extras.route[i - 1], ax, ay);
        MapPoint(extras, map, extras.route[i], bx, by);
        list.AddLine(ImVec2(ax, ay), ImVec2(bx, by), HudText::ToImColor({0.2f, 0.65f, 1, 1}),
                     std::max(2.5f, layout.Pixels(7)));
    }
    if (extras.hasTarget) {
        float tx, ty;
        MapPoint(extras, map, extras.targetPosition, tx, ty);
        float radius = std::max(4.f, layout.Pixels(13));
        // The margin is the disc's radius and 2 pixels more, so a target beyond the map is still
        // shown whole at the edge, in its true direction.
        ImVec2 at = ClampToMap(map, tx, ty, radius + 2);
        list.AddCircleFilled(at, radius, HudText::ToImColor({0.95f, 0.2f, 0.15f, 1}), 20);
        list.AddCircle(at, radius, HudText::ToImColor(Color::White()), 20, std::max(1.f, layout.Pixels(3)));
    }
    // The car: a notched dart along its heading, with a short line ahead of its tip so that which
    // end leads reads at a glance even on a small map.
    float size = std::max(8.f, layout.Pixels(32));
    auto arrow = projection.Arrow(extras.carHeadingDegrees, size);
    ImVec2 tip(arrow[0].x, arrow[0].y), rightWing(arrow[1].x, arrow[1].y), notch(arrow[2].x, arrow[2].y),
        leftWing(arrow[3].x, arrow[3].y);
    const MinimapProjection::Point centre = projection.centre();
    // Extends the line from the centre through the tip by 0.9 of its length: a tip 16 pixels from
    // the centre puts the end 14.4 pixels further out.
    ImVec2 ahead(tip.x + (tip.x - centre.x) * 0.9f, tip.y + (tip.y - centre.y) * 0.9f);
    list.AddLine(tip, ahead, HudText::ToImColor({1, 1, 1, 0.9f}), std::max(1.5f, layout.Pixels(5)));
    ImU32 fill = HudText::ToImColor({1, 0.85f, 0.1f, 1});
    // The four points go round the outline as tip, right wing, notch, left wing. The notch dents
    // the shape, so it is filled as two triangles.
    list.AddTriangleFilled(tip, rightWing, notch, fill);
    list.AddTriangleFilled(tip, notch, leftWing, fill);
    ImVec2 outline[] = {tip, rightWing, notch, leftWing};
    list.AddPolyline(outline, 4, HudText::ToImColor({0, 0, 0, 0.8f}), ImDrawFlags_Closed,
                     std::max(1.f, layout.Pixels(2)));

    // The clip ends before the frame is drawn: the frame's line straddles the map's edge, and its
    // outer half would be cut away.
    list.PopClipRect();
    list.AddRect(TopLeft(map), BottomRight(map), HudText::ToImColor({1, 1, 1, 0.55f}), rounding, 0,
                 std::max(1.f, layout.Pixels(4)));
}

void HudExtrasPainter::DrawSpeedometer(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
                                       const HudExtras& extras) {
    ScreenRect r = layout.Place(extras.speedometerRect);
    list.AddRectFilled(TopLeft(r), BottomRight(r), HudText::ToImColor({0, 0, 0, 0.5f}), r.height * 0.25f);
    // Backing up reads as "R" and the speed: the signed speed is negative in reverse.
    bool reversing = extras.speedKmh <= -0.5f;
    float speed = std::fabs(extras.speedKmh);
    // A dial along the bottom half of a circle's top, filled up to the speed.
    ImVec2 centre(r.centreX(), r.bottom() - r.height * 0.12f);
    // For a box 140 high the circle's centre lies 16.8 above the bottom and the radius is 100.8,
    // so the arc's top stays 22.4 below the upper edge, less half the line's thickness.
    float radius = r.height * 0.72f;
    float thickness = std::max(2.f, layout.Pixels(12));
    // Angles run clockwise on the screen from the right, so 1.5 PI is straight up. The dial sweeps
    // 144 degrees over the top; at 100 km/h, t is 0.5 and the fill ends at 1.5 PI, the middle.
    float start = Mathf::PI * 1.1f, end = Mathf::PI * 1.9f;
    list.PathArcTo(centre, radius, start, end, 32);
    list.PathStroke(HudText::ToImColor({1, 1, 1, 0.22f}), 0, thickness);
    float t = std::min(speed / kGaugeTopSpeed, 1.f);
    // At a standstill there is no arc to fill, so only the pale track shows.
    if (t > 0) {
        list.PathArcTo(centre, radius, start, start + (end - start) * t, 32);
        list.PathStroke(HudText::ToImColor({0.95f, 0.75f, 0.1f, 1}), 0, thickness);
    }
    std::string number = (reversing ? "R " : "") + std::to_string(static_cast<int>(std::lround(speed)));
    ScreenRect digits{r.x, r.y + r.height * 0.18f, r.width, r.height * 0.5f};
    m_text.Draw(list, fonts, layout.TextPixels(64), digits, number, Color::White(), HudText::Align::Center,
                true);
    // Starts slightly above the lower end of the digits' box, 66 percent down against 68; the two
    // overlap by a sliver, so check both when either changes.
    ScreenRect unit{r.x, r.y + r.height * 0.66f, r.width, r.height * 0.3f};
    m_text.Draw(list, fonts, layout.TextPixels(30), unit, Texts::Get("hud.kmh"), {0.85f, 0.85f, 0.85f, 1},
                HudText::Align::Center, false);
}

} // namespace kerbside
