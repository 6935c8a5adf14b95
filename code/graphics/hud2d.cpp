/*
 * Draws HUD shapes by reducing them to straight lines. Outlines, fills and circles all end in
 * hud2d_DrawLine, which clips a line to the screen's rectangle and passes what is left to Ghw. Two
 * other line calls build their own vertices in drawOnTop, after the same clipping. Clipping works
 * in pixels, so virtual points are converted first. Text is only positioned and aligned here,
 * without reading the clip edges.
 */
#include "graphics/hud2d.h"

#include "core/base/fixed_matrix.h"
#include "graphics/brelk/ghw.h"

#include <algorithm>
#include <cmath>

Screen2D hud2d_Screen;

namespace {

// Half of 768, so heights round to the nearest pixel. Widths are divided by 1024, where it rounds
// up only from a fraction of 0.625: at 1280 x 960, virtual 2 is 2.5 pixels both ways and becomes x
// 2 but y 3.
constexpr int kRoundingBias = 384;

struct Line {
    GhwPoint from;
    GhwPoint to;
};

using Coordinate = int GhwPoint::*;

// Cuts a line to a range of one coordinate. False when it lies wholly on one side of it.
bool clipToRange(Line& line, Coordinate along, Coordinate across, int low, int high)
{
    const bool ascending = line.from.*along <= line.to.*along;
    // References into the line itself, so the ends are cut in place and the line keeps its
    // direction.
    GhwPoint& first = ascending ? line.from : line.to;
    GhwPoint& last = ascending ? line.to : line.from;
    if (last.*along < low || first.*along > high || low > high)
        return false;

    // Slides an end along the line to the edge. From (-10, 0) to (10, 20) with a left edge of 0,
    // the first end becomes (0, 10). The run is not zero here, since an end moves only when it
    // lies beyond an edge that the other end has reached.
    const auto moveOnto = [&](GhwPoint& point, int edge) {
        const double rise = double(last.*across) - first.*across;
        const double run = double(last.*along) - first.*along;
        point.*across += math_FloatToInt((double(edge) - point.*along) * rise / run);
        point.*along = edge;
    };
    if (first.*along < low)
        moveOnto(first, low);
    if (last.*along > high)
        moveOnto(last, high);
    return true;
}

// False when nothing is left to draw.
bool clip(const Screen2D& screen, Line& line)
{
    // The second cut sees the line as the first left it, and the x it works out lies between two
    // ends already in range. A line that is a single point, from the start or after cutting,
    // counts as nothing to draw.
    return clipToRange(line, &GhwPoint::x, &GhwPoint::y, screen.clipLeft, screen.clipRight) &&
           clipToRange(line, &GhwPoint::y, &GhwPoint::x, screen.clipTop, screen.clipBottom) &&
           (line.from.x != line.to.x || line.from.y != line.to.y);
}

void drawOnTop(const Screen2D& screen, Line line, gpu::Primitive type, StdMaterial material, std::uint32_t color)
{
    if (!clip(screen, line))
        return;
    const auto vertex = [color](GhwPoint p) {
        return GhwScreenVertex{
            .x = brelk_LineCoordinate(p.x), .y = brelk_LineCoordinate(p.y), .z = 0.5f, .diffuse = color};
    };
    Ghw.SetMaterial(Ghw.GetStdMaterial(material), kIgnoreDepth);
    Ghw.DrawPrimitives(type, std::array{vertex(line.from), vertex(line.to)});
}

void drawOutline(const Screen2D& screen, std::initializer_list<GhwPoint> corners, std::uint32_t color)
{
    for (const GhwPoint* from = corners.begin(); from != corners.end(); ++from) {
        // The last corner joins back to the first, which closes the shape.
        const GhwPoint* to = from + 1 == corners.end() ? corners.begin() : from + 1;
        hud2d_DrawLine(screen, from->x, from->y, to->x, to->y, color);
    }
}

// With lines along the longer side, leaving out `inset` of them at either end.
void fillWithLines(const Screen2D& screen, int x1, int y1, int x2, int y2, int inset, std::uint32_t color)
{
    // Drawing along the longer side takes fewer lines. The loops are held to the clip rectangle,
    // so a box far larger than the screen costs no extra lines. The axis stepped over must be
    // given in ascending order, or its loop does not run.
    if (fixed_Abs(x1 - x2) <= fixed_Abs(y1 - y2)) {
        for (int x = std::max(x1 + inset, screen.clipLeft); x <= std::min(x2 - inset, screen.clipRight); ++x)
            hud2d_DrawLine(screen, x, y1, x, y2, color);
    } else {
        for (int y = std::max(y1 + inset, screen.clipTop); y <= std::min(y2 - inset, screen.clipBottom); ++y)
            hud2d_DrawLine(screen, x1, y, x2, y, color);
    }
}

void fillCircle(const Screen2D& screen, const Hud2dCircle& circle)
{
    // The rows at distance `radius` have no width and so would draw nothing.
    for (int dy = -circle.radius; dy < circle.radius; ++dy) {
        const double squared = double(circle.radius) * circle.radius - double(dy) * dy;
        // The radicand is scaled by kFixedOne, so its root has 8 fraction bits, which the shift
        // removes. Adding 64 first rounds up only from three quarters: 7.75 becomes 8, 7.7 becomes
        // 7.
        const int halfWidth = int((std::llround(std::sqrt(squared * kFixedOne)) + 64) >> 8);
        hud2d_DrawLine(screen, circle.x - halfWidth, circle.y + dy, circle.x + halfWidth, circle.y + dy, circle.fill);
    }
}

void outlineCircle(const Screen2D& screen, const Hud2dCircle& circle)
{
    const int segments = std::max(2 * circle.radius, 1);
    // A full turn is 2 to the 32nd, too large for a 32-bit constant, so a sixteenth of it is
    // divided first and multiplied afterwards. Radius 8 gives 16 segments and a step of
    // 0x10000001.
    const Angle step = 0x10000000 / segments * 16 + 1;
    const auto reach = [&](std::int32_t factor) {
        // Half a unit is added before the shift, to round to the nearest pixel; the product is
        // taken in 64 bits.
        return int((std::int64_t(circle.radius) * factor + kRotationOne / 2) >> kRotationShift);
    };
    const auto pointAt = [&](int index) {
        const SinCos turn = math_SinCosFast(step * index);
        // Sine goes to x and cosine to y, so index 0 is the point straight below the centre.
        return GhwPoint{circle.x + reach(turn.sin), circle.y + reach(turn.cos)};
    };
    for (int i = 0; i < segments; ++i) {
        const GhwPoint from = pointAt(i);
        // The next pass computes this same point as its start, so the segments meet without gaps.
        const GhwPoint to = pointAt(i + 1);
        hud2d_DrawLine(screen, from.x, from.y, to.x, to.y, circle.outline);
    }
}

} // namespace

void hud2d_ToScreen(const Screen2D& screen, int& x, int& y)
{
    x = (x * screen.width + kRoundingBias) / kVirtualScreenWidth;
    y = (y * screen.height + kRoundingBias) / kVirtualScreenHeight;
}

void hud2d_FromScreen(const Screen2D& screen, int& x, int& y)
{
    // A screen without size gives 0 instead of a division by zero. The result is cut, not rounded,
    // so a round trip can lose a unit: at a width of 1280, virtual 2 becomes pixel 2 and comes
    // back as 1.
    x = screen.width > 0 ? x * kVirtualScreenWidth / screen.width : 0;
    y = screen.height > 0 ? y * kVirtualScreenHeight / screen.height : 0;
}

void hud2d_ResetClip(Screen2D& screen)
{
    // The edges are inclusive, hence the last pixel. A screen of zero size gets a right edge of
    // -1, left of its left edge, and clipping then drops every line.
    hud2d_SetClip(screen, 0, 0, screen.width - 1, screen.height - 1);
}

void hud2d_SetClip(Screen2D& screen, int x1, int y1, int x2, int y2)
{
    screen.clipLeft = x1;
    screen.clipTop = y1;
    screen.clipRight = x2;
    screen.clipBottom = y2;
}

void hud2d_DrawLinePrim(const Screen2D& screen, int x1, int y1, int x2, int y2, std::uint32_t color)
{
    // The points are converted before clipping, because the clip edges are in pixels. Both are
    // local copies.
    hud2d_ToScreen(screen, x1, y1);
    hud2d_ToScreen(screen, x2, y2);
    drawOnTop(screen, {{x1, y1}, {x2, y2}}, gpu::Primitive::LineStrip, StdMaterial::Opaque, color | 0xFF000000);
}

void hud2d_DrawLine(const Screen2D& screen, int x1, int y1, int x2, int y2, std::uint32_t color)
{
    Line line{{x1, y1}, {x2, y2}};
    if (!clip(screen, line))
        return;
    Ghw.SetDrawColor(color);
    Ghw.DrawLinePt(line.from, line.to);
}

void hud2d_DrawLineList(const Screen2D& screen, int x1, int y1, int x2, int y2, std::uint32_t color, int alpha)
{
    // `alpha` takes the place of the colour's own top byte: 0x00FF0000 with 128 becomes
    // 0x80FF0000.
    drawOnTop(screen, {{x1, y1}, {x2, y2}}, gpu::Primitive::LineList, StdMaterial::Blended,
              (color & 0xFFFFFF) | std::uint32_t(alpha) << 24);
}

void hud2d_DrawText(const Screen2D& screen, int x, int y, std::string_view text, const FontHandle& font,
                    std::uint32_t color, Hud2dAlign align)
{
    hud2d_ToScreen(screen, x, y);
    hud2d_DrawTextAt(x, y, text, font, color, align);
}

void hud2d_DrawTextAt(int x, int y, std::string_view text, const FontHandle& font, std::uint32_t color,
                      Hud2dAlign align)
{
    switch (align) {
    case Hud2dAlign::Left: return text_DrawLeft(font, x, y, text, color);
    case Hud2dAlign::Right: return text_DrawRight(font, x, y, text, color);
    case Hud2dAlign::Center: return text_DrawCentered(font, x, y, text, color);
    }
}

void hud2d_DrawBox(const Screen2D& screen, int x1, int y1, int x2, int y2, std::uint32_t color)
{
    drawOutline(screen, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, color);
}

void hud2d_FillBox(const Screen2D& screen, int x1, int y1, int x2, int y2, std::uint32_t color)
{
    fillWithLines(screen, x1, y1, x2, y2, 0, color);
}

void hud2d_DrawFilledBox(const Screen2D& screen, int x1, int y1, int x2, int y2, std::uint32_t outline,
                         std::uint32_t fill)
{
    // The inset of 1 leaves out the first and last line but does not shorten the others, whose
    // ends lie on the outline. The outline is therefore drawn second, to cover them.
    fillWithLines(screen, x1, y1, x2, y2, 1, fill);
    hud2d_DrawBox(screen, x1, y1, x2, y2, outline);
}

void hud2d_DrawCircle(const Screen2D& screen, const Hud2dCircle& circle)
{
    // The fill goes first, so that the outline stays visible on top of it.
    if (circle.fill)
        fillCircle(screen, circle);
    if (circle.outline)
        outlineCircle(screen, circle);
}

void hud2d_DrawDiamond(const Screen2D& screen, int x, int y, int size, std::uint32_t color)
{
    drawOutline(screen, {{x - size, y}, {x, y + size}, {x + size, y}, {x, y - size}}, color);
}

void hud2d_DrawOctagon(const Screen2D& screen, int x, int y, int size, std::uint32_t color)
{
    // 45/64 is about 0.703, in whole numbers: a size of 20 gives 14, where the exact value is
    // 14.14.
    const int d = size * 45 >> 6; // The radius over the root of two
    drawOutline(screen,
                {{x - size, y},
                 {x - d, y + d},
                 {x, y + size},
                 {x + d, y + d},
                 {x + size, y},
                 {x + d, y - d},
                 {x, y - size},
                 {x - d, y - d}},
                color);
}

void hud2d_DrawTriangle(const Screen2D& screen, int x, int y, int size, std::uint32_t color)
{
    // The tip is on the right, level with the centre; the upright side is on the left.
    drawOutline(screen, {{x - size, y - size}, {x + size, y}, {x - size, y + size}}, color);
}

void hud2d_DrawPlus(const Screen2D& screen, int x, int y, int size, std::uint32_t color)
{
    hud2d_DrawLine(screen, x - size, y, x + size, y, color);
    hud2d_DrawLine(screen, x, y + size, x, y - size, color);
}

void hud2d_DrawCross(const Screen2D& screen, int x, int y, int size, std::uint32_t color)
{
    // The arms reach `size` along both axes, so they are about 1.4 times as long as those of the
    // plus.
    hud2d_DrawLine(screen, x - size, y - size, x + size, y + size, color);
    hud2d_DrawLine(screen, x - size, y + size, x + size, y - size, color);
}
