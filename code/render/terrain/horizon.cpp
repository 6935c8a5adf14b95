#include "render/terrain/horizon.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using platform::Vec3;

constexpr float kTurn = 2 * std::numbers::pi_v<float>;
constexpr float kDirectionsPerRadian = float(GroundHorizon::kDirections) / kTurn;
constexpr float kNone = -3.4e38f;

// About the camera the ground must lie this far below it, in units, out to this far on the map.
constexpr float kClearance = 0.5f;
constexpr float kClearRadius = 1;

// The depth buffer tells two depths apart only when they are some way apart, the more the farther they lie: at a
// distance z with a near plane of n it resolves about z * z / (n * 2^24). The land is held back by many times that,
// and by more again since a line of sight may run aslant of the view's axis.
constexpr float kLeastSetBack = 0.05f;
constexpr float kSetBackPerSquaredUnit = 1e-5f;

struct Rect {
    float rowLow, rowHigh, columnLow, columnHigh;
};

// The directions that a rectangle of the map spans from a point outside it, in directions from the first (which may
// be negative or beyond a whole turn).
struct Span {
    float first, last;
};

float directionOf(float row, float column)
{
    return std::atan2(column, row) * kDirectionsPerRadian;
}

Span spanOf(const Rect& rect, const Vec3& eye)
{
    const float middle =
        directionOf((rect.rowLow + rect.rowHigh) / 2 - eye.x, (rect.columnLow + rect.columnHigh) / 2 - eye.z);
    Span span{middle, middle};
    for (const float row : {rect.rowLow, rect.rowHigh}) {
        for (const float column : {rect.columnLow, rect.columnHigh}) {
            float turn = directionOf(row - eye.x, column - eye.z) - middle;
            turn -= std::round(turn / GroundHorizon::kDirections) * GroundHorizon::kDirections;
            span.first = std::min(span.first, middle + turn);
            span.last = std::max(span.last, middle + turn);
        }
    }
    return span;
}

// On the map, from the point.
float nearestDistance(const Rect& rect, const Vec3& eye)
{
    const float row = std::max({rect.rowLow - eye.x, 0.0f, eye.x - rect.rowHigh});
    const float column = std::max({rect.columnLow - eye.z, 0.0f, eye.z - rect.columnHigh});
    return std::hypot(row, column);
}

float farthestDistance(const Rect& rect, const Vec3& eye)
{
    const float row = std::max(std::abs(rect.rowLow - eye.x), std::abs(rect.rowHigh - eye.x));
    const float column = std::max(std::abs(rect.columnLow - eye.z), std::abs(rect.columnHigh - eye.z));
    return std::hypot(row, column);
}

int wrapped(int direction)
{
    return (direction % GroundHorizon::kDirections + GroundHorizon::kDirections) % GroundHorizon::kDirections;
}

Rect squareOf(const MeshHeights& heights, const Vec3& offset, int row, int column)
{
    const float rowLow = heights.low.x + offset.x + float(row) * heights.squareRows;
    const float columnLow = heights.low.z + offset.z + float(column) * heights.squareColumns;
    return {rowLow, rowLow + heights.squareRows, columnLow, columnLow + heights.squareColumns};
}

// A block of land that reaches from below up to the given height over the rectangle. In each direction that it wholly
// spans, a line of sight that rises less than the block's rise is inside it by where it leaves the rectangle: reckoned
// with the rectangle's nearest point when the top lies below the camera, and with its farthest when above.
void addBlock(GroundHorizon& horizon, const Rect& rect, float top)
{
    const Vec3& eye = horizon.eye;
    const float nearest = nearestDistance(rect, eye);
    if (rect.rowLow >= rect.rowHigh || rect.columnLow >= rect.columnHigh || nearest <= 0)
        return;
    const float reach = farthestDistance(rect, eye);
    const float above = top - eye.y;
    const float rise = above / (above < 0 ? nearest : reach);
    // Most blocks lie below land that is nearer: leaving one out only lets less be hidden.
    const float middle =
        directionOf((rect.rowLow + rect.rowHigh) / 2 - eye.x, (rect.columnLow + rect.columnHigh) / 2 - eye.z);
    if (rise <= horizon.rise[std::size_t(wrapped(int(std::floor(middle))))])
        return;
    const Span span = spanOf(rect, eye);
    const int last = int(std::floor(span.last));
    for (int direction = int(std::ceil(span.first)); direction < last; ++direction) {
        const auto at = std::size_t(wrapped(direction));
        if (rise > horizon.rise[at]) {
            horizon.rise[at] = rise;
            horizon.reach[at] = std::max(horizon.reach[at], reach);
        }
    }
}

} // namespace

void horizon_Begin(GroundHorizon& horizon, Vec3 eye)
{
    horizon.eye = eye;
    horizon.rise.fill(kNone);
    horizon.reach.fill(0);
}

// Each square gives a block over itself and its neighbours, no higher than the lowest of them and lower by the
// set-back, so that a line of sight inside it lies at least the set-back from the land: the blocks of neighbouring
// squares then overlap and leave no gap between them. At the mesh's edges, where the land beyond is not known here, the
// block is narrowed by the set-back instead.
void horizon_AddGround(GroundHorizon& horizon, const MeshHeights& heights, Vec3 offset)
{
    constexpr int kSide = MeshHeights::kSide;
    const auto lowestAt = [&](int row, int column) { return heights.lowest[std::size_t(row * kSide + column)]; };
    const Vec3& eye = horizon.eye;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const int firstRow = std::max(row - 1, 0), lastRow = std::min(row + 1, kSide - 1);
            const int firstColumn = std::max(column - 1, 0), lastColumn = std::min(column + 1, kSide - 1);
            float lowest = MeshHeights::kEmpty;
            for (int near = firstRow; near <= lastRow; ++near)
                for (int beside = firstColumn; beside <= lastColumn; ++beside)
                    lowest = std::min(lowest, lowestAt(near, beside));
            if (lowest == MeshHeights::kEmpty)
                continue;
            const Rect first = squareOf(heights, offset, firstRow, firstColumn);
            const Rect last = squareOf(heights, offset, lastRow, lastColumn);
            Rect block{first.rowLow, last.rowHigh, first.columnLow, last.columnHigh};
            const float top = lowest + offset.y;
            const float depth = farthestDistance(block, eye) + std::abs(eye.y - top);
            const float setBack = kLeastSetBack + kSetBackPerSquaredUnit * depth * depth;
            if (setBack * 2 >= std::min(heights.squareRows, heights.squareColumns))
                continue;
            block.rowLow += row == 0 ? setBack : 0;
            block.rowHigh -= row == kSide - 1 ? setBack : 0;
            block.columnLow += column == 0 ? setBack : 0;
            block.columnHigh -= column == kSide - 1 ? setBack : 0;
            addBlock(horizon, block, top - setBack);
        }
    }
}

bool horizon_Hides(const GroundHorizon& horizon, const MeshBounds& box)
{
    const Vec3& eye = horizon.eye;
    const Rect rect{box.low.x, box.high.x, box.low.z, box.high.z};
    const float nearest = nearestDistance(rect, eye);
    if (nearest <= 0)
        return false;
    const float above = box.high.y - eye.y;
    const float steepest = above / (above > 0 ? nearest : farthestDistance(rect, eye));
    const Span span = spanOf(rect, eye);
    const int last = int(std::floor(span.last));
    for (int direction = int(std::floor(span.first)); direction <= last; ++direction) {
        const auto at = std::size_t(wrapped(direction));
        if (!(steepest < horizon.rise[at] && horizon.reach[at] < nearest))
            return false;
    }
    return true;
}

GroundUnderEye horizon_GroundUnder(Vec3 eye, const MeshHeights& heights, Vec3 offset)
{
    constexpr int kSide = MeshHeights::kSide;
    const Vec3 low = heights.low + offset;
    const float rowEnd = low.x + kSide * heights.squareRows, columnEnd = low.z + kSide * heights.squareColumns;
    GroundUnderEye under;
    under.coversEye = eye.x >= low.x && eye.x <= rowEnd && eye.z >= low.z && eye.z <= columnEnd;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const Rect square = squareOf(heights, offset, row, column);
            const float highest = heights.highest[std::size_t(row * kSide + column)];
            if (highest != -MeshHeights::kEmpty && nearestDistance(square, eye) <= kClearRadius &&
                highest + offset.y > eye.y - kClearance)
                under.tooNear = true;
        }
    }
    return under;
}
