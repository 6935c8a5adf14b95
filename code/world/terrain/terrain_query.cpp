/*
 * Answers questions about points and segments from the loaded terrain_Maps. World y runs against
 * the map rows, so a point becomes column x and row -y before it is looked up. Queries that follow
 * the sector map go through locate, which gives a sample or nothing, while the raw map queries
 * skip it. The three segment tests share isClear, which walks the segment with a given step length
 * and ground lookup and can then refine the hit. The map window functions stand apart and share
 * mapView, which terrain_SetMapView must fill before positions are converted.
 */
#include "world/terrain/terrain_query.h"

#include "world/terrain/terrain_maps.h"
#include "world/terrain/tile_data.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr int kWorldToSectorShift = kFixedShift + kSectorShift;
// Masking with this also works below zero: -2.25 lies in unit -3 with a fraction of 0.75, which
// matches the rounding down of a right shift.
constexpr Fixed kFractionMask = kFixedOne - 1;

struct Sample {
    int row;
    int column;
};

struct MapView {
    FixedVec3 worldCentre;
    MapPoint windowCentre;
    float scale = 1;
    float sine = 0;
    float cosine = 1;
};

// Written by terrain_SetMapView alone. Until then it is an unrotated view of one unit a pixel
// about the origin.
MapView mapView;

// The sample under a point given as a column and a row of the world; none off the map.
std::optional<Sample> locate(Fixed column, Fixed row)
{
    // The sector map is asked by row first and column second, the reverse of this function's own
    // parameters.
    const int quadrant = terrain_GetQuadrant(row >> kWorldToSectorShift, column >> kWorldToSectorShift);
    if (quadrant == kNoGround)
        return std::nullopt;
    // The low bits give the place inside the sector, and the quadrant's origin moves it to where
    // that ground is stored in the sample maps.
    return Sample{(fixed_ToUnits(row) & kSectorMask) + terrain_QuadrantRow(quadrant),
                  (fixed_ToUnits(column) & kSectorMask) + terrain_QuadrantColumn(quadrant)};
}

Fixed heightAt(int row, int column)
{
    return terrain_Maps.heights[terrain_SampleIndex(row, column)] << kSampleToFixedShift;
}

// Blends along the rows first, then across the columns. The neighbours are the samples at plus 1,
// with no quadrant lock applied. The products are 64-bit because a 16-bit sample difference times
// a 16-bit fraction can overflow 32 bits.
Fixed interpolate(std::span<const std::uint16_t> map, Sample at, Fixed acrossColumns, Fixed acrossRows)
{
    const auto doubledAlongRows = [&](int column) {
        const std::int64_t top = map[terrain_SampleIndex(at.row, column)];
        const std::int64_t bottom = map[terrain_SampleIndex(at.row + 1, column)];
        // Shifting by one bit less keeps the result doubled, which saves half a sample step from
        // being cut off. Samples 10 and 13 at a fraction of one half give 20 + 3 = 23, meaning
        // 11.5; the final shift in the caller is one smaller to undo it.
        return 2 * top + ((bottom - top) * acrossRows >> (kFixedShift - 1));
    };
    const std::int64_t left = doubledAlongRows(at.column);
    const std::int64_t right = doubledAlongRows(at.column + 1);
    return Fixed((left + ((right - left) * acrossColumns >> kFixedShift)) << (kSampleToFixedShift - 1));
}

// Tests a square, not a circle, with touching edges counted as near. The row is a negated y, so a
// tile at y = 32 spans rows -32 to -16.
bool tileIsNear(const TileRecord& tile, Fixed column, Fixed row, Fixed radius)
{
    return tile.x <= column + radius && tile.x + kTileSize >= column - radius && -tile.y <= row + radius &&
           -tile.y + kTileSize >= row - radius;
}

struct SegmentWalk {
    int stepUnits;
    Fixed (*groundAt)(Sample);
};

// Looks up the lowest height in a cell of 4 by 4 samples, so sample row 13 falls in cell row 3.
// The step of 4 units matches the cell size.
constexpr SegmentWalk kCoarseWalk{4, [](Sample at) -> Fixed {
                                      const std::size_t cell = terrain_PyramidIndex(1, at.row >> 2, at.column >> 2);
                                      return terrain_Maps.pyramid[cell].low << kHalfUnitShift;
                                  }};
constexpr SegmentWalk kFineWalk{1, [](Sample at) { return heightAt(at.row, at.column); }};

struct Obstruction {
    FixedVec3 point;
    FixedVec3 step; // Zero when the segment was too short to walk.
};

// Stands in for the walk on short or vertical segments. Ground level with an end does not block
// here, whereas walkSegment counts equal height as blocked. The point reported is the start,
// whichever end is under the ground.
std::optional<Obstruction> testEndPoints(const FixedVec3& from, const FixedVec3& to)
{
    if (terrain_GetSampleHeight(from.x, from.y) > from.z || terrain_GetSampleHeight(to.x, to.y) > to.z)
        return Obstruction{from, {}};
    return std::nullopt;
}

std::optional<Obstruction> walkSegment(const FixedVec3& from, const FixedVec3& to, const SegmentWalk& walk)
{
    constexpr std::int64_t kShortestWalk = fixed_FromUnits(2);
    const FixedVec3 delta = to - from;
    const std::int64_t longest = std::max(std::abs(std::int64_t(delta.x)), std::abs(std::int64_t(delta.y)));
    // Besides saving work, this keeps a vertical segment, whose longest side is 0, from dividing
    // by zero below.
    if (longest < kShortestWalk)
        return testEndPoints(from, to);

    // The part of the segment covered by a step, as a fixed-point fraction. For 8 units in steps
    // of 4 it is 0.5, so the loop tests the start and the middle and stops before the end point.
    const Fixed share = Fixed((std::int64_t(walk.stepUnits) << 32) / longest);
    const FixedVec3 step{fixed_Mul(delta.x, share), -fixed_Mul(-delta.y, share), fixed_Mul(delta.z, share)};
    FixedVec3 point = from;
    for (Fixed left = kFixedOne; left > 0; left -= share, point += step) {
        // The lookup is one column and one row further on than terrain_GetSampleHeight would use
        // for the same point. Off the map the ground is 0, so a point at or below that height is
        // blocked there too.
        const std::optional<Sample> sample = locate(point.x + kFixedOne, kFixedOne - point.y);
        if ((sample ? walk.groundAt(*sample) : 0) >= point.z)
            return Obstruction{point, step};
    }
    return std::nullopt;
}

FixedVec3 shiftedRight(const FixedVec3& v, int bits)
{
    return {v.x >> bits, v.y >> bits, v.z >> bits};
}

// Slides a hit along its segment to the interpolated surface. The walk compared against other
// heights, so the hit may start on either side of that surface: it first backs out of the ground,
// then advances until it touches. Both searches are capped at 9 quarter steps, in case the segment
// does not cross the surface nearby. A zero step leaves the point where it was.
FixedVec3 moveOntoSurface(const Obstruction& obstruction)
{
    constexpr int kMostSteps = 9;
    constexpr int kBisections = 8;
    FixedVec3 point = obstruction.point;
    FixedVec3 step = shiftedRight(obstruction.step, 2);
    const auto clearance = [&] { return point.z - terrain_GetHeight(point.x, point.y); };

    for (int i = 0; i < kMostSteps && clearance() < 0; ++i)
        point -= step;
    for (int i = 0; i < kMostSteps && clearance() > 0; ++i)
        point += step;
    // Moves towards the surface and halves the step, so the last of the 8 moves is 1/128 of a
    // quarter step.
    for (int i = 0; i < kBisections; ++i) {
        point += clearance() >= 0 ? step : -step;
        step = shiftedRight(step, 1);
    }
    return point;
}

bool isClear(const FixedVec3& from, const FixedVec3& to, const SegmentWalk& walk, FixedVec3* hit, bool refine)
{
    // Without a pyramid the segment counts as blocked and the hit is not written. This holds for
    // the fine walk too, although it reads the heights alone.
    if (terrain_Maps.pyramid.empty())
        return false;
    const std::optional<Obstruction> obstruction = walkSegment(from, to, walk);
    if (obstruction && hit)
        *hit = refine ? moveOntoSurface(*obstruction) : obstruction->point;
    return !obstruction;
}

} // namespace

Fixed terrain_GetHeight(Fixed x, Fixed y)
{
    const std::optional<Sample> at = locate(x, -y);
    if (!at)
        return 0;
    const QuadrantLock lock = terrain_LockAt(terrain_Maps.definition.locks, at->row, at->column);
    // These steps go through terrain_StepSample with the lock of the sample's quadrant, where
    // interpolate adds 1, so the two can differ at a locked edge.
    const int nextRow = terrain_StepSample(at->row, 1, lock.y);
    const int nextColumn = terrain_StepSample(at->column, 1, lock.x);
    const Fixed right = x & kFractionMask;
    const Fixed down = -y & kFractionMask;
    const Fixed left = kFixedOne - right;
    const Fixed up = kFixedOne - down;
    // The four weights are areas that add up to about 1. A point 0.25 right and 0.5 down takes
    // 0.375, 0.125, 0.375 and 0.125, in the order written.
    return fixed_Mul(heightAt(at->row, at->column), fixed_Mul(up, left)) +
           fixed_Mul(heightAt(at->row, nextColumn), fixed_Mul(up, right)) +
           fixed_Mul(heightAt(nextRow, at->column), fixed_Mul(down, left)) +
           fixed_Mul(heightAt(nextRow, nextColumn), fixed_Mul(down, right));
}

Fixed terrain_GetSampleHeight(Fixed x, Fixed y)
{
    const std::optional<Sample> at = locate(x, -y);
    return at ? heightAt(at->row, at->column) : 0;
}

Fixed terrain_GetHeightBilinear(Fixed column, Fixed row)
{
    if (terrain_Maps.heights.empty())
        return 0;
    return interpolate(terrain_Maps.heights, {fixed_ToUnits(row), fixed_ToUnits(column)}, column & kFractionMask,
                       row & kFractionMask);
}

// Blends the highest values of four cells of 16 by 16 samples. The point is first moved back by a
// whole cell on both axes, so column 20 becomes 4 and blends cells 0 and 1 with weights 192 and
// 64. The test for being off the map uses the moved point.
Fixed terrain_GetCoarseMaxHeight(Fixed x, Fixed y)
{
    constexpr int kLevel = 3;
    constexpr int kCellShift = 4;
    constexpr int kWholeWeight = 256;
    const Fixed column = x - fixed_FromUnits(1 << kCellShift);
    const Fixed row = -y - fixed_FromUnits(1 << kCellShift);
    const std::optional<Sample> at = locate(column, row);
    if (!at)
        return 0;

    const auto highest = [&](int rowsOn, int columnsOn) -> int {
        const int cellRow = (at->row >> kCellShift) + rowsOn;
        const int cellColumn = (at->column >> kCellShift) + columnsOn;
        return terrain_Maps.pyramid[terrain_PyramidIndex(kLevel, cellRow, cellColumn)].high;
    };
    // Keeps the top 8 bits of the 20-bit place within a cell: 4 units into it gives 64, a quarter
    // of 256.
    const int right = (column >> 12) & (kWholeWeight - 1);
    const int down = (row >> 12) & (kWholeWeight - 1);
    const int top = highest(0, 0) * (kWholeWeight - right) + highest(0, 1) * right;
    const int bottom = highest(1, 0) * (kWholeWeight - right) + highest(1, 1) * right;
    // The two weightings scale the result by 65536, and the stored values are half units, hence
    // the shift by 1. Four cells at 10 give 5.0.
    return (top * (kWholeWeight - down) + bottom * down) >> 1;
}

SurfaceType terrain_GetSurfaceType(Fixed x, Fixed y)
{
    if (terrain_Maps.surfaces.bytes.empty())
        return SurfaceType::Dirt;
    const std::optional<Sample> at = locate(x, -y);
    if (!at)
        return SurfaceType::Underwater;
    // Tiles lie over the ground, so they are asked before the surface map. Where tiles overlap or
    // touch, the earlier one in the list wins.
    for (const TileRecord& tile : terrain_GetTiles()) {
        if (tileIsNear(tile, x, -y, 0))
            return SurfaceType(terrain_Maps.tileSurfaces[tile.tile]);
    }
    return SurfaceType(terrain_Maps.surfaces.at(at->row, at->column));
}

void terrain_GetSurfaceInfo(Fixed x, Fixed y, Fixed& slopeX, Fixed& slopeY)
{
    const std::optional<Sample> at = locate(x, -y);
    if (!at)
        return;
    const QuadrantLock lock = terrain_LockAt(terrain_Maps.definition.locks, at->row, at->column);
    const auto alongRow = [&](int steps) { return heightAt(at->row, terrain_StepSample(at->column, steps, lock.x)); };
    const auto alongColumn = [&](int steps) {
        return heightAt(terrain_StepSample(at->row, steps, lock.y), at->column);
    };
    // Neighbours at 3.0 and 1.0 give a slope of 0.5. Dividing rather than shifting rounds rises
    // and falls alike, towards zero.
    slopeX = (alongRow(1) - alongRow(-1)) / 4;
    slopeY = (alongColumn(1) - alongColumn(-1)) / 4;
}

Fixed terrain_GetShadowFactor(Fixed x, Fixed y, Fixed height)
{
    const std::optional<Sample> at = locate(x, -y);
    if (!at || terrain_Maps.shadowHeights.empty())
        return 0;
    const Fixed shadowTop = interpolate(terrain_Maps.shadowHeights, *at, x & kFractionMask, -y & kFractionMask);
    // A point 4 units below the shadow's edge gets 0.5, and one above the edge is clamped to 0.
    return std::clamp((shadowTop - height) >> 3, 0, kFixedOne);
}

std::uint32_t terrain_GetColourSample(Fixed x, Fixed y)
{
    if (terrain_Maps.colours.empty())
        return 0;
    return terrain_Maps.colours[terrain_SampleIndex(fixed_ToUnits(-y), fixed_ToUnits(x))];
}

std::uint32_t terrain_GetLitColourSample(Fixed x, Fixed y)
{
    const std::uint32_t colour = terrain_GetColourSample(x, y);
    std::uint32_t lit = colour & 0xFF000000;
    for (int shift : {0, 8, 16})
        lit |= ((colour >> shift & 0xFF) * (terrain_Settings.colour >> shift & 0xFF) >> 8) << shift;
    return lit;
}

int terrain_GetFoliageValue(Fixed x, Fixed y)
{
    if (terrain_Maps.foliage.bytes.empty())
        return 1;
    // The masks wrap the point round the map, so a point off the map still gets a value.
    return terrain_Maps.foliage.at(fixed_ToUnits(-y) & kTerrainMapMask, fixed_ToUnits(x) & kTerrainMapMask);
}

bool terrain_TileOverlaps(Fixed x, Fixed row, Fixed radius)
{
    return std::ranges::any_of(terrain_GetTiles(),
                               [&](const TileRecord& tile) { return tileIsNear(tile, x, row, radius); });
}

bool terrain_TestSegment(const FixedVec3& from, const FixedVec3& to, FixedVec3* hit)
{
    return isClear(from, to, kCoarseWalk, hit, false);
}

bool terrain_IntersectSegment(const FixedVec3& from, const FixedVec3& to, FixedVec3* hit)
{
    return isClear(from, to, kFineWalk, hit, false);
}

// Gives the same answer as terrain_IntersectSegment; the refinement changes nothing but the hit,
// and is skipped when that is null.
bool terrain_LineOfSight(const FixedVec3& from, const FixedVec3& to, FixedVec3* hit)
{
    return isClear(from, to, kFineWalk, hit, true);
}

void terrain_SetMapView(const FixedVec3& centre, MapPoint topLeft, MapPoint bottomRight, float scale, Angle heading)
{
    // At a heading of a quarter turn the angle is 0 and +y points up the window; at heading 0 it
    // is three quarters of a turn and +x points up. The unsigned cast keeps the shifted value
    // within 0 to 65535.
    const double turn = double(std::uint32_t(heading - kQuarterTurn) >> 16) * 2 * std::numbers::pi / 65536;
    mapView.worldCentre = centre;
    // The middle is cut to a whole pixel: edges at 10 and 21 give 15.
    mapView.windowCentre = {std::trunc((topLeft.x + bottomRight.x) / 2), std::trunc((topLeft.y + bottomRight.y) / 2)};
    mapView.scale = scale;
    mapView.sine = float(std::sin(turn));
    mapView.cosine = float(std::cos(turn));
}

MapPoint terrain_MapToWorld(const FixedVec3& position)
{
    const float right = terrain_WorldToMapDistance(position.x - mapView.worldCentre.x);
    // Window y grows downwards, so the world's y difference changes sign before the rotation.
    // Height plays no part.
    const float down = -terrain_WorldToMapDistance(position.y - mapView.worldCentre.y);
    return {mapView.windowCentre.x + mapView.cosine * right - mapView.sine * down,
            mapView.windowCentre.y + mapView.cosine * down + mapView.sine * right};
}

float terrain_WorldToMapDistance(Fixed distance)
{
    // The scale is a divisor and must not be zero.
    return fixed_ToFloat(distance) / mapView.scale;
}
