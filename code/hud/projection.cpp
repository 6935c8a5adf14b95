/*
 * Turns world points and lines into screen pixels. The camera matrix first brings a position into
 * view space, where x is the depth, y runs to the left and z runs up, and dividing by the depth
 * then gives the pixel. Marks are pulled inside the side planes toward clipOrigin, so
 * hud_SetProjection has to run before hud_ProjectToScreen and again once the camera has moved.
 * World lines, arrows and circles don't use clipOrigin and are cut at a near depth alone. The fire
 * arc box clips both ends of an edge, one toward the other.
 */
#include "hud/projection.h"

#include "graphics/brelk/screen_types.h"
#include "graphics/hud2d.h"
#include "graphics/ui_palette.h"
#include "mission/game_fonts.h"
#include "render/view_volume.h"
#include "weapons/weapon_def.h"

#include <span>

namespace {

// At 256 the low byte of range * 255 is back at 0. From 1 to 255 it equals 256 - range, so 1 gives
// 255, 128 gives 128 and 255 gives 1.
constexpr int kInvisibleRange = 256;
constexpr Fixed kLineNearDistance = kFixedHalf;
constexpr Fixed kFireArcDistance = fixed_FromUnits(750);

// In view space.
FixedVec3 clipOrigin;

FixedVec3 toViewSpace(const FixedVec3& position)
{
    return math_TransformPoint(view_Volume.worldToCamera, position);
}

// The signed distance from the plane, positive on the inner side. The products are summed in 64
// bits and shifted once at the end.
std::int64_t heightOver(const CameraPlane& plane, const FixedVec3& point)
{
    const auto wide = [](std::int32_t a, Fixed b) { return std::int64_t(a) * b; };
    const FixedVec3& normal = plane.normal;
    return ((wide(normal.x, point.x) + wide(normal.y, point.y) + wide(normal.z, point.z)) >> kRotationShift) +
           plane.distance;
}

// That share of the way.
FixedVec3 between(const FixedVec3& from, const FixedVec3& to, std::int64_t part, std::int64_t whole)
{
    // Multiplying before dividing keeps the fraction: 5 parts of 6 on the way from 0 to 60 are 300
    // / 6 = 50. The whole must not be 0.
    const auto along = [&](Fixed a, Fixed b) { return Fixed(a + std::int64_t(b - a) * part / whole); };
    return {along(from.x, to.x), along(from.y, to.y), along(from.z, to.z)};
}

bool projectToward(const FixedVec3& origin, FixedVec3& point)
{
    bool moved = false;
    for (const CameraPlane& side : std::span(view_Volume.cameraPlanes).subspan(1)) {
        const std::int64_t inside = heightOver(side, origin);
        const std::int64_t outside = heightOver(side, point);
        // Moving the point needs the origin inside and the point outside, which also keeps the
        // divisor above 0. Heights of 30 and -10 put it 30/40 of the way along. The next plane
        // then tests the moved point.
        if (inside > 0 && outside < 0) {
            point = between(origin, point, inside, inside - outside);
            moved = true;
        }
    }
    // Leaves before the division below, which needs a depth above 0.
    if (point.x < kViewNearDistance)
        return true;
    // Pixels per unit of offset, in fixed point. A focal length of 500 at a depth of 2 units gives
    // 250, so a point 1 unit to the left lands 250 pixels left of the centre.
    const std::int64_t scale = (std::int64_t(view_Volume.focalLength) << 2 * kFixedShift) / point.x;
    const auto pixel = [scale](int centre, Fixed offset) {
        return int((fixed_FromUnits(centre) - (offset * scale >> kFixedShift)) >> kFixedShift);
    };
    // The depth is kept in z, as x now holds a pixel.
    point = {pixel(view_Volume.centreX, point.y), pixel(view_Volume.centreY, point.z), point.x};
    return moved;
}

GhwPoint projectLineEnd(FixedVec3 end, const FixedVec3& other)
{
    // The other end must lie beyond the near distance, which hud_DrawWorldLine has checked. With
    // the other end at depth 2.5 and this one at -1.5, the cut is 2.0 / 4.0 of the way, at depth
    // 0.5.
    if (end.x < kLineNearDistance)
        end = between(other, end, std::int64_t(other.x) - kLineNearDistance, std::int64_t(other.x) - end.x);
    const double scale = double(view_Volume.focalLength) / end.x;
    return {math_FloatToInt(view_Volume.centreX - scale * end.y), math_FloatToInt(view_Volume.centreY - scale * end.z)};
}

// Level, across the shaft, and about a quarter of a unit long.
FixedVec3 arrowHeadOffset(const FixedVec3& shaft)
{
    // Counted in quarter units, so dividing the shaft by it leaves a quarter unit: a shaft of 10
    // units along x gives 40, and 10 / 40 = 0.25. An upright shaft gives 0 and takes a fixed
    // offset instead.
    const int length = math_ApproxDist(fixed_Abs(shaft.y), fixed_Abs(shaft.x), 0) / (kFixedOne / 4);
    return length == 0 ? FixedVec3{kFixedOne, kFixedOne, 0} : FixedVec3{shaft.y / length, -shaft.x / length, 0};
}

// Works on copies, because projectToward overwrites its point with pixels while the other end
// still needs the view-space position to clip toward.
void drawViewSpaceEdge(const FixedVec3& a, const FixedVec3& b)
{
    FixedVec3 from = a;
    FixedVec3 to = b;
    projectToward(b, from);
    projectToward(a, to);
    hud2d_DrawLine(hud2d_Screen, from.x, from.y, to.x, to.y, ui_HudColor);
}

} // namespace

void hud_SetProjection(const FixedVec3& origin)
{
    clipOrigin = toViewSpace(origin);
}

bool hud_ProjectToScreen(FixedVec3& point)
{
    return projectToward(clipOrigin, point);
}

ScreenMark hud_ProjectWorldPoint(const FixedVec3& position)
{
    FixedVec3 point = toViewSpace(position);
    const bool offView = hud_ProjectToScreen(point);
    return {point.x, point.y, offView};
}

void hud_DrawBoxedLabel(const ScreenMark& mark, std::string_view text, std::uint32_t boxColour,
                        std::uint32_t textColour)
{
    const TextSize size = text_GetSize(text, gameloop_Fonts.small);
    const int left = mark.x - size.width / 2;
    const int top = mark.y - size.height / 2;
    text_DrawLeft(gameloop_Fonts.small, left, top, text, textColour);
    // The frame lies one pixel outside the text: a mark at 200 with text 40 wide has text from 180
    // and a box from 179 to 221.
    hud2d_DrawBox(hud2d_Screen, left - 1, top - 1, left + size.width + 1, top + size.height + 1, boxColour);
}

bool hud_DrawWorldLine(const FixedVec3& from, const FixedVec3& to, std::uint32_t colour, int range)
{
    const FixedVec3 a = toViewSpace(from);
    const FixedVec3 b = toViewSpace(to);
    if (range >= kInvisibleRange || (a.x <= kLineNearDistance && b.x <= kLineNearDistance))
        return false;
    const GhwPoint start = projectLineEnd(a, b);
    const GhwPoint end = projectLineEnd(b, a);
    // Only the low byte of the product is the alpha, so it falls as the range grows.
    if (range > 0)
        hud2d_DrawLineList(hud2d_Screen, start.x, start.y, end.x, end.y, colour, range * 255 & 0xFF);
    else
        hud2d_DrawLine(hud2d_Screen, start.x, start.y, end.x, end.y, colour);
    return true;
}

bool hud_DrawWorldArrow(const FixedVec3& from, const FixedVec3& to, std::uint32_t colour, int range)
{
    if (!hud_DrawWorldLine(from, to, colour, range))
        return false;
    // The head is a triangle with its base 5/6 and its tip 12/13 of the way along. On a shaft of
    // 78 units that is 65 and 72.
    const FixedVec3 across = arrowHeadOffset(to - from);
    const FixedVec3 base = between(from, to, 5, 6);
    const FixedVec3 tip = between(from, to, 12, 13);
    hud_DrawWorldLine(tip, base + across, colour, range);
    hud_DrawWorldLine(tip, base - across, colour, range);
    hud_DrawWorldLine(base + across, base - across, colour, range);
    return true;
}

int hud_DrawWorldCircle(const FixedVec3& centre, Fixed radius, std::uint32_t colour, int range)
{
    constexpr int kSegments = 8;
    const auto pointAt = [&](int step) {
        // Steps of an eighth of a turn, so point 8 falls on point 0 and closes the ring.
        const SinCos turn = math_SinCosFast(step * (kQuarterTurn / 2));
        return centre + FixedVec3{math_MulRotation(radius, turn.cos), -math_MulRotation(radius, turn.sin), 0};
    };
    int drawn = 0;
    for (int step = 0; step < kSegments; ++step)
        drawn += hud_DrawWorldLine(pointAt(step), pointAt(step + 1), colour, range);
    return drawn;
}

void hud_DrawFireArcBox(const FixedMatrix& viewer, const WeaponDef& weapon)
{
    const auto corner = [&viewer](Angle yaw, Angle pitch) {
        // The corner is a point straight ahead at the fire arc distance, carried through a copy of
        // the viewer's matrix that has been given the limit angles.
        FixedMatrix turned = viewer;
        math_FixedFromAngles(turned, yaw, pitch, 0);
        return toViewSpace(math_TransformPoint(turned, {kFireArcDistance, 0, 0}));
    };
    const FixedVec3 lowRight = corner(weapon.minYaw, weapon.minPitch);
    const FixedVec3 highRight = corner(weapon.minYaw, weapon.maxPitch);
    const FixedVec3 lowLeft = corner(weapon.maxYaw, weapon.minPitch);
    const FixedVec3 highLeft = corner(weapon.maxYaw, weapon.maxPitch);
    drawViewSpaceEdge(lowRight, lowLeft);
    drawViewSpaceEdge(highLeft, lowLeft);
    drawViewSpaceEdge(lowRight, highRight);
    drawViewSpaceEdge(highLeft, highRight);
}
