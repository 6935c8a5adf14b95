#include "render/terrain/view_culling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// The view is taken this much wider and higher, and this much deeper at both ends, than it is.
constexpr float kWider = 1.01f;
constexpr float kDeeper = 0.01f;

using Row = std::array<double, 4>;
using Matrix = std::array<Row, 4>;
struct Point {
    double x, y, z;
};

// True when the box lies wholly beyond one side of the view, or beyond its near or far end.
bool beyondOneSide(const Mat4& toClip, const MeshBounds& box)
{
    constexpr float kRounding = 1e-5f;
    // A point's clip coordinate k is the dot product of (x, y, z, 1) with column k; it shows for -w <= x, y <= w and
    // 0 <= z <= w.
    const auto column = [&](int k) {
        return std::array{toClip.m[0][k], toClip.m[1][k], toClip.m[2][k], toClip.m[3][k]};
    };
    const auto [x, y, z, w] = std::array{column(0), column(1), column(2), column(3)};
    const auto plane = [](const std::array<float, 4>& a, float aScale, const std::array<float, 4>& b, float bScale) {
        return std::array{a[0] * aScale + b[0] * bScale, a[1] * aScale + b[1] * bScale, a[2] * aScale + b[2] * bScale,
                          a[3] * aScale + b[3] * bScale};
    };
    const std::array<float, 4> sides[] = {plane(x, 1, w, kWider),  plane(x, -1, w, kWider),
                                          plane(y, 1, w, kWider),  plane(y, -1, w, kWider),
                                          plane(z, 1, w, kDeeper), plane(z, -1, w, 1 + kDeeper)};
    return std::ranges::any_of(sides, [&](const std::array<float, 4>& side) {
        // The corner of the box that lies farthest inside this side.
        const Vec3 corner{side[0] > 0 ? box.high.x : box.low.x, side[1] > 0 ? box.high.y : box.low.y,
                          side[2] > 0 ? box.high.z : box.low.z};
        const float inside = side[0] * corner.x + side[1] * corner.y + side[2] * corner.z + side[3];
        const float scale = std::abs(side[0] * corner.x) + std::abs(side[1] * corner.y) + std::abs(side[2] * corner.z) +
                            std::abs(side[3]);
        return inside < -kRounding * scale;
    });
}

// In double precision: the far end of a view lies where clip depth changes least with distance, and a float inverse
// puts the view's far corners whole units away from where they are.
std::optional<Matrix> inverseInDouble(const Mat4& matrix)
{
    Matrix a{}, result{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            a[row][column] = matrix.m[row][column];
        result[row][row] = 1;
    }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
            if (std::abs(a[row][column]) > std::abs(a[pivot][column]))
                pivot = row;
        if (a[pivot][column] == 0)
            return std::nullopt;
        std::swap(a[pivot], a[column]);
        std::swap(result[pivot], result[column]);
        const double scale = 1 / a[column][column];
        for (int k = 0; k < 4; ++k) {
            a[column][k] *= scale;
            result[column][k] *= scale;
        }
        for (int row = 0; row < 4; ++row) {
            if (row == column)
                continue;
            const double factor = a[row][column];
            for (int k = 0; k < 4; ++k) {
                a[row][k] -= factor * a[column][k];
                result[row][k] -= factor * result[column][k];
            }
        }
    }
    return result;
}

// The point of the box's space that the clip coordinates (x, y, depth) stand for; none behind the eye.
std::optional<Point> unproject(const Matrix& fromClip, double x, double y, double depth)
{
    const Row clip{x, y, depth, 1};
    Row point{};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 4; ++i)
            point[k] += clip[i] * fromClip[i][k];
    if (!(point[3] > 0))
        return std::nullopt;
    return Point{point[0] / point[3], point[1] / point[3], point[2] / point[3]};
}

// A box can miss the view without lying beyond any one of its sides: beside the camera it may stick out past the
// near end and past a side at once. The view's corners, brought into the box's space, then all lie beyond one face of
// the box. The view is the hull of its corners, so nothing of it can then reach the box. False where the corners
// cannot be found.
bool apartFromView(const Mat4& toClip, const MeshBounds& box)
{
    constexpr double kRounding = 1e-6;
    const std::optional<Matrix> fromClip = inverseInDouble(toClip);
    if (!fromClip)
        return false;
    std::array<Point, 8> corners;
    double reach = std::max({std::abs(box.low.x), std::abs(box.low.y), std::abs(box.low.z), std::abs(box.high.x),
                             std::abs(box.high.y), std::abs(box.high.z)});
    for (int i = 0; i < 4; ++i) {
        const double x = i & 1 ? kWider : -kWider, y = i & 2 ? kWider : -kWider;
        const std::optional<Point> nearCorner = unproject(*fromClip, x, y, -kDeeper);
        const std::optional<Point> farCorner = unproject(*fromClip, x, y, 1);
        if (!nearCorner || !farCorner)
            return false;
        // Past the far end along the corner's edge, as the sides are taken wider than they are.
        const auto beyond = [&](double Point::*axis) {
            return (*nearCorner).*axis + ((*farCorner).*axis - (*nearCorner).*axis) * (1 + kDeeper);
        };
        corners[size_t(2 * i)] = *nearCorner;
        corners[size_t(2 * i + 1)] = {beyond(&Point::x), beyond(&Point::y), beyond(&Point::z)};
    }
    for (const Point& corner : corners)
        reach = std::max({reach, std::abs(corner.x), std::abs(corner.y), std::abs(corner.z)});
    const double margin = kRounding * reach;
    const auto allBelow = [&](double Point::*axis, float limit) {
        return std::ranges::all_of(corners, [&](const Point& corner) { return corner.*axis < limit - margin; });
    };
    const auto allAbove = [&](double Point::*axis, float limit) {
        return std::ranges::all_of(corners, [&](const Point& corner) { return corner.*axis > limit + margin; });
    };
    return allBelow(&Point::x, box.low.x) || allAbove(&Point::x, box.high.x) || allBelow(&Point::y, box.low.y) ||
           allAbove(&Point::y, box.high.y) || allBelow(&Point::z, box.low.z) || allAbove(&Point::z, box.high.z);
}

} // namespace

bool terrain_IsOutOfView(const Mat4& toClip, const MeshBounds& box)
{
    return beyondOneSide(toClip, box) || apartFromView(toClip, box);
}

bool terrain_IsBeyondViewSide(const Mat4& toClip, const MeshBounds& box)
{
    return beyondOneSide(toClip, box);
}
