/*
 * Finds the horizon of a level plane by projecting three of its points, cuts lines parallel to it
 * to the viewport, and casts rays from pixels back to the plane. water_ForEachRow ties the horizon
 * and the cutting together, walking down the screen from the far side of the plane to the near
 * one. The functions read the global viewport and matrices at each call, so these must be set for
 * the view first and stay unchanged during a walk.
 */
#include "render/environment/water_horizon.h"

#include "graphics/viewport.h"

#include <cmath>

namespace {

constexpr int kMaxRows = 1024;
constexpr int kFirstRowSpacing = 4;
constexpr float kHorizonDistance = 2000;
constexpr float kProbeDistance = 1000;
// Stands in for a divisor of exactly zero: a point level with the eye's plane, or a horizon
// without any tilt.
constexpr float kAlmostLevel = 1e-6f;

// Rounding must not cut short a row that runs along an edge of the viewport.
constexpr float kEdgeTolerance = 0.05f;

// The right and bottom edges lie just outside the last pixels.
struct Edges {
    float left = float(gsys_Viewport.x);
    float top = float(gsys_Viewport.y);
    float right = left + float(gsys_Viewport.width);
    float bottom = top + float(gsys_Viewport.height);
    Vec2 centre{(left + right) / 2, (top + bottom) / 2};

    bool spansRow(float y) const { return y >= top - kEdgeTolerance && y <= bottom + kEdgeTolerance; }
    bool spansColumn(float x) const { return x >= left - kEdgeTolerance && x <= right + kEdgeTolerance; }
    bool holds(Vec2 point) const { return spansColumn(point.x) && spansRow(point.y); }
};

Vec2 project(Vec3 point)
{
    const Edges view;
    const Vec4 clip = math_TransformVec4(gsys_ProjMatrix, math_TransformCoord(gsys_ViewMatrix, point));
    const float scale = 0.5f / (clip.w != 0 ? clip.w : kAlmostLevel);
    return {view.centre.x + (view.right - 1 - view.left) * clip.x * scale,
            view.centre.y - (view.bottom - 1 - view.top) * clip.y * scale};
}

Vec2 moved(Vec2 point, Vec2 direction, int pixels)
{
    return {point.x + direction.x * float(pixels), point.y + direction.y * float(pixels)};
}

} // namespace

std::optional<Horizon> water_FindHorizon(float planeHeight)
{
    const auto& toView = gsys_ViewMatrix.m;
    // The third column of the view matrix is the camera's forward direction in the world. Without
    // its y, the probes stay on the plane however the camera is pitched.
    const Vec3 forward = normalize(Vec3{toView[0][2], 0, toView[2][2]});
    const Vec3 rightwards{forward.z, 0, -forward.x};
    const Vec3 eye = math_MatrixGetTranslation(gsys_CameraMatrix);
    const Vec3 underEye{eye.x, planeHeight, eye.z};

    const Vec2 ahead = project(underEye + forward * kHorizonDistance);
    const Vec2 aside = project(underEye + forward * kHorizonDistance + rightwards * kProbeDistance);
    const Vec2 nearer = project(underEye + forward * kProbeDistance);
    const Vec3 step = normalize(Vec3{nearer.x - ahead.x, nearer.y - ahead.y, 0});
    Horizon horizon{
        ahead, (aside.x - ahead.x) / (aside.y != ahead.y ? aside.y - ahead.y : kAlmostLevel), {step.x, step.y}};

    const Edges view;
    if (view.holds(ahead) || water_ClipLine(ahead, horizon.slope))
        return horizon;
    // The horizon misses the viewport here, so the plane either fills the view or is absent from
    // it. The side on which the centre lies tells which.
    const bool centreIsOverPlane = (view.centre.x - ahead.x) * step.x + (view.centre.y - ahead.y) * step.y > 0;
    if (!centreIsOverPlane)
        return std::nullopt;
    horizon.point = {step.x > 0 ? view.left : view.right, step.y > 0 ? view.top : view.bottom};
    return horizon;
}

std::optional<ScreenLine> water_ClipLine(Vec2 point, float slope)
{
    const Edges view;
    const auto endAt = [&](float x) {
        // With a 640 by 480 viewport at the origin, the point (320, 200) and slope 2, the left end
        // is (0, 40). With slope 0.5, y would be -440, so the line is cut at the top edge instead,
        // at (220, 0).
        const float y = point.y - (point.x - x) / slope;
        if (view.spansRow(y))
            return Vec2{x, y};
        const float edge = y < view.top ? view.top : view.bottom;
        return Vec2{point.x - (point.y - edge) * slope, edge};
    };
    const ScreenLine line{endAt(view.left), endAt(view.right)};
    return view.holds(line.left) && view.holds(line.right) ? std::optional(line) : std::nullopt;
}

PlaneHit water_CastRay(Vec2 pixel, float planeHeight)
{
    const Edges view;
    // The ray has a z of 1 in the view, so the depth found below is measured along the view's axis
    // and not along the ray.
    const Vec3 inView{(pixel.x - view.centre.x) / (view.centre.x - view.left) / gsys_ProjMatrix.m[0][0],
                      (view.centre.y - pixel.y) / (view.centre.y - view.top) / gsys_ProjMatrix.m[1][1], 1};
    const Vec3 ray = math_TransformNormal(gsys_CameraMatrix, inView);
    const Vec3 eye = math_MatrixGetTranslation(gsys_CameraMatrix);

    // The first row can graze the true horizon, where its ray runs level or away from the plane.
    const float exact = ray.y != 0 ? (planeHeight - eye.y) / ray.y : 0;
    const float depth = exact > 0 ? exact : kHorizonDistance;
    return {eye + ray * depth, depth, std::abs(ray.y) / length(ray)};
}

void water_ForEachRow(float planeHeight, FunctionRef<int(const ScreenLine& line)> visit)
{
    const std::optional<Horizon> horizon = water_FindHorizon(planeHeight);
    if (!horizon)
        return;
    Vec2 point = horizon->point;
    int spacing = kFirstRowSpacing;
    for (int row = 0; row < kMaxRows; ++row) {
        std::optional<ScreenLine> line = water_ClipLine(point, horizon->slope);
        // A step may jump past the edge, so it is retraced pixel by pixel to find the last visible
        // row. With the bottom at 480, a row at 476 and spacing 8, the walk goes to 484 and back
        // to 480. The next step retraces only to 481, finds nothing and ends the walk.
        for (int back = 1; !line && back < spacing; ++back) {
            point = moved(point, horizon->nearer, -1);
            line = water_ClipLine(point, horizon->slope);
        }
        if (!line)
            return;
        spacing = visit(*line);
        point = moved(point, horizon->nearer, spacing);
    }
}
