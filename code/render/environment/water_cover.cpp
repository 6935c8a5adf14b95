#include "render/environment/water_cover.h"

#include "core/base/maths.h"
#include "render/environment/env_transitions.h"
#include "render/terrain/lod_cache.h"
#include "render/terrain/quadtree.h"
#include "render/terrain/terrain_draw.h"
#include "render/view_volume.h"
#include "world/env_settings.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

// The argument, for one vertical slice of the view: a ray that leaves the eye above the ground and ends below it must
// cross the ground's surface in between. If the ground along the slice stands above the water up to a place where it
// also stands above every ray that could still meet the water, then each such ray meets the ground first, and nearer
// than the water. The ground's heights are those of the cached meshes that the view is to draw. The slices are wedges,
// and each step along one is taken as a box that holds it.
//
// The ground's cells are taken to join without gaps, as the terrain's baked meshes do.

namespace {

using platform::Mat4;
using platform::Vec3;

constexpr int kSquareSize = 64;       // No drawn cell is smaller, and every cell lies on this grid.
constexpr float kRowReach = 2100;     // The water's rows end 2000 units ahead, and may start a few pixels beyond.
constexpr float kMargin = 0.1f;       // Units of height kept between what is compared.
constexpr float kNearReach = 1;       // Units around the eye, across, where the ground must stay well under it,
constexpr float kEyeClearance = 0.5f; // by this much, so that the ground that a ray meets lies beyond the near plane.
constexpr float kStep = 8;            // Along a slice, in units.
constexpr float kSliceAngle = 0.5f * std::numbers::pi_v<float> / 180;
constexpr float kWiderView = 1.02f;
constexpr float kSteepest = 0.05f; // Of a horizontal part, below which a direction counts as straight up or down.

// The ground that the view draws, found by the square of the grid around the eye, and then within the cell's mesh.
class GroundGrid {
public:
    GroundGrid(const std::vector<VisibleCell>& cells, Vec3 eye, float reach)
    {
        const int squares = int(std::ceil(reach / kSquareSize)) + 1;
        firstRow = int(std::floor(eye.x / kSquareSize)) - squares;
        firstColumn = int(std::floor(eye.z / kSquareSize)) - squares;
        side = 2 * squares + 1;
        squareCells.assign(std::size_t(side * side), nullptr);
        meshes.reserve(cells.size());
        for (const VisibleCell& cell : cells)
            add(cell);
    }

    // Nothing when part of the box has no ground drawn on it.
    std::optional<float> lowest(Vec3 low, Vec3 high) const
    {
        return gather(
            low, high, MeshHeights::kEmpty, [](float a, float b) { return std::min(a, b); }, &MeshHeights::lowest);
    }

    std::optional<float> highest(Vec3 low, Vec3 high) const
    {
        return gather(
            low, high, -MeshHeights::kEmpty, [](float a, float b) { return std::max(a, b); }, &MeshHeights::highest);
    }

private:
    struct PlacedMesh {
        const VisibleCell* cell;
        const MeshHeights* heights;
    };

    static int square(float place, float origin, float size) { return int(std::floor((place - origin) / size)); }

    void add(const VisibleCell& cell)
    {
        const std::optional<CellDraw> mesh = lod_GetCellDraw(cell.level, cell.key, cell.stripFraction);
        meshes.push_back({&cell, mesh ? mesh->heights : nullptr});
        const int rows = int(cell.high.x - cell.low.x) / kSquareSize;
        const int columns = int(cell.high.z - cell.low.z) / kSquareSize;
        const int row0 = square(cell.low.x, 0, kSquareSize) - firstRow;
        const int column0 = square(cell.low.z, 0, kSquareSize) - firstColumn;
        for (int row = std::max(row0, 0); row < std::min(row0 + rows, side); ++row) {
            for (int column = std::max(column0, 0); column < std::min(column0 + columns, side); ++column)
                squareCells[std::size_t(row * side + column)] = &meshes.back();
        }
    }

    template <typename Pick>
    std::optional<float>
    gather(Vec3 low, Vec3 high, float none, Pick pick,
           const std::array<float, MeshHeights::kSide * MeshHeights::kSide> MeshHeights::*field) const
    {
        float result = none;
        const int lastRow = square(high.x, 0, kSquareSize) - firstRow;
        const int lastColumn = square(high.z, 0, kSquareSize) - firstColumn;
        for (int row = square(low.x, 0, kSquareSize) - firstRow; row <= lastRow; ++row) {
            for (int column = square(low.z, 0, kSquareSize) - firstColumn; column <= lastColumn; ++column) {
                if (row < 0 || row >= side || column < 0 || column >= side)
                    return std::nullopt;
                const PlacedMesh* placed = squareCells[std::size_t(row * side + column)];
                if (!placed || !placed->heights)
                    return std::nullopt;
                const std::optional<float> found = gatherInMesh(*placed, low, high, none, pick, field);
                if (!found)
                    return std::nullopt;
                result = pick(result, *found);
            }
        }
        return result;
    }

    template <typename Pick>
    static std::optional<float>
    gatherInMesh(const PlacedMesh& placed, Vec3 low, Vec3 high, float none, Pick pick,
                 const std::array<float, MeshHeights::kSide * MeshHeights::kSide> MeshHeights::*field)
    {
        constexpr int kSide = MeshHeights::kSide;
        const VisibleCell& cell = *placed.cell;
        const MeshHeights& heights = *placed.heights;
        // Only the part of the box over this cell, in the coordinates of its vertices.
        const Vec3 offset{float(cell.rowOffset), 0, float(cell.columnOffset)};
        const Vec3 from = Vec3{std::max(low.x, cell.low.x), 0, std::max(low.z, cell.low.z)} - offset;
        // The far edges belong to the next cells.
        constexpr float kInside = 1.0f / 1024;
        const Vec3 to =
            Vec3{std::min(high.x, cell.high.x - kInside), 0, std::min(high.z, cell.high.z - kInside)} - offset;
        const int row0 = square(from.x, heights.low.x, heights.squareRows);
        const int row1 = square(to.x, heights.low.x, heights.squareRows);
        const int column0 = square(from.z, heights.low.z, heights.squareColumns);
        const int column1 = square(to.z, heights.low.z, heights.squareColumns);
        if (row0 < 0 || column0 < 0 || row1 >= kSide || column1 >= kSide)
            return std::nullopt;
        float result = none;
        for (int row = row0; row <= row1; ++row) {
            for (int column = column0; column <= column1; ++column) {
                const float value = (heights.*field)[std::size_t(row * kSide + column)];
                if (std::abs(value) == MeshHeights::kEmpty)
                    return std::nullopt;
                result = pick(result, value);
            }
        }
        return result;
    }

    int firstRow = 0;
    int firstColumn = 0;
    int side = 0;
    std::vector<PlacedMesh> meshes;
    std::vector<const PlacedMesh*> squareCells;
};

struct ViewAxes {
    Vec3 right;
    Vec3 up;
    Vec3 forward;
    float tanAcross; // Of half the view's angles, a little wider.
    float tanUp;

    bool holds(Vec3 direction) const
    {
        const float ahead = dot(direction, forward);
        return ahead > 0 && std::abs(dot(direction, right)) <= tanAcross * ahead &&
               std::abs(dot(direction, up)) <= tanUp * ahead;
    }
};

ViewAxes axesOf(const ViewVolume& view)
{
    const Mat4 camera = math_MatrixInverse(view.viewMatrix);
    const float halfAcross = fixed_ToFloat(view.fieldOfView) * std::numbers::pi_v<float> / 360;
    const float tanAcross = std::tan(halfAcross) * kWiderView;
    const float tanUp = tanAcross * float(view.clipHeight) / float(std::max(view.clipWidth, 1));
    return {math_MatrixGetRow0(camera), math_MatrixGetRow1(camera), math_MatrixGetRow2(camera), tanAcross, tanUp};
}

float azimuth(Vec3 direction)
{
    return std::atan2(direction.z, direction.x);
}

float wrapped(float angle)
{
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    return angle - kTurn * std::round(angle / kTurn);
}

float flatLength(Vec3 direction)
{
    return std::hypot(direction.x, direction.z);
}

// The slices' angles from the flattened forward direction that take in every ray of the view.
std::pair<float, float> sliceRange(const ViewAxes& axes)
{
    constexpr float kHalfTurn = std::numbers::pi_v<float>;
    if (axes.holds({0, -1, 0}) || axes.holds({0, 1, 0}) || flatLength(axes.forward) < kSteepest)
        return {-kHalfTurn, kHalfTurn};
    const float ahead = azimuth(axes.forward);
    float first = 0;
    float last = 0;
    for (const float across : {-axes.tanAcross, axes.tanAcross}) {
        for (const float up : {-axes.tanUp, axes.tanUp}) {
            const Vec3 corner = axes.forward + axes.right * across + axes.up * up;
            if (flatLength(corner) < kSteepest * length(corner))
                return {-kHalfTurn, kHalfTurn};
            const float offset = wrapped(azimuth(corner) - ahead);
            first = std::min(first, offset);
            last = std::max(last, offset);
        }
    }
    return {first, last};
}

struct Slice {
    Vec3 eye;
    std::optional<float> ahead; // The flattened forward direction, which the water's rows are laid across.
    float water;
    float reach; // Of the drawn ground, from the eye.
};

// True when the ground meets every ray of the wedge that could meet the water.
bool coversWedge(const GroundGrid& ground, const Slice& slice, float offset)
{
    // The water's rows reach no farther than this slope down from the eye; with no forward direction, to the horizon.
    const float across = slice.ahead ? std::cos(offset) : 0;
    const float rise = slice.eye.y - slice.water;
    const float waterSlope = across > kSteepest ? -rise * across / kRowReach : 0;
    const float spread = std::sin(kSliceAngle / 2) * 1.01f;
    const float row = std::cos(slice.ahead.value_or(0) + offset);
    const float column = std::sin(slice.ahead.value_or(0) + offset);
    for (float start = 0;; start += kStep) {
        const float middle = start + kStep / 2;
        const float radius = kStep / 2 + (start + kStep) * spread;
        if (std::hypot(middle + radius, rise) >= slice.reach)
            return false;
        const Vec3 centre{slice.eye.x + row * middle, 0, slice.eye.z + column * middle};
        const std::optional<float> floor =
            ground.lowest(centre - Vec3{radius, 0, radius}, centre + Vec3{radius, 0, radius});
        if (!floor || *floor <= slice.water + kMargin)
            return false;
        const float nearest = std::max(0.0f, middle - radius);
        if (*floor >= slice.eye.y + nearest * waterSlope + kMargin)
            return true;
    }
}

std::optional<ViewCamera> hiddenFrom;

bool isSameCamera(const ViewCamera& a, const ViewCamera& b)
{
    return a.pose == b.pose && a.screenWidth == b.screenWidth && a.screenHeight == b.screenHeight &&
           a.clip.x1 == b.clip.x1 && a.clip.y1 == b.clip.y1 && a.clip.x2 == b.clip.x2 && a.clip.y2 == b.clip.y2 &&
           a.fieldOfView == b.fieldOfView;
}

} // namespace

bool water_IsHiddenByGround(const ViewCamera& camera)
{
    const float water = fixed_ToFloat(env_Settings.waterHeight);
    const float fogDistance = float(fixed_ToUnits(env_State.viewDistance.current));
    ViewVolume view;
    view_Setup(view, camera);
    const Vec3 eye = math_FixedToD3DVector(view.pose.position);
    if (env_Settings.waterHeight == 0 || eye.y <= water + kEyeClearance || fogDistance <= 0)
        return false;

    const GroundSurvey survey =
        terrain_SurveyView({.viewMatrix = view.viewMatrix, .camera = eye, .farDistance = fogDistance, .foliage = true});
    if (!survey.complete)
        return false;
    terrain_LoadSurveyedCells(survey); // A view that has just come to new ground is judged by that ground.
    const GroundGrid ground(survey.cells, eye, fogDistance);
    const std::optional<float> nearGround =
        ground.highest(eye - Vec3{kNearReach, 0, kNearReach}, eye + Vec3{kNearReach, 0, kNearReach});
    if (!nearGround || *nearGround > eye.y - kEyeClearance)
        return false;

    const ViewAxes axes = axesOf(view);
    const std::optional<float> ahead =
        flatLength(axes.forward) >= kSteepest ? std::optional(azimuth(axes.forward)) : std::nullopt;
    const Slice slice{eye, ahead, water, fogDistance - kMargin};
    const auto [first, last] = sliceRange(axes);
    // The steps only need to cover the range, and the last one is held to its end, so rounding in the sum is harmless.
    // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
    for (float offset = first; offset < last + kSliceAngle; offset += kSliceAngle) {
        if (!coversWedge(ground, slice, std::min(offset, last)))
            return false;
    }
    return true;
}

void water_NoteMainView(const ViewCamera& camera, bool hidden)
{
    hiddenFrom = hidden ? std::optional(camera) : std::nullopt;
}

bool water_IsHiddenFrom(const ViewVolume& view)
{
    return hiddenFrom && isSameCamera(*hiddenFrom, view) && terrain_DrewWholeList();
}
