#include "render/terrain/view_culling.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr float kNear = 0.2f;
constexpr float kFar = 721; // The day's fog, and one unit beyond.
constexpr float kAspect = 4.0f / 3;

// A camera over the far corner of the map, where the cells' offsets are largest.
constexpr Vec3 kEye{3000.5f, 40, 2000.5f};
constexpr Vec3 kCellOffset{3000, 0, 2000};

struct Camera {
    Vec3 eye = kEye;
    float yawDegrees = 0; // From +z toward +x.
    float pitchDegrees = 0;
    float verticalFovDegrees = 60;
};

Mat4 toClip(const Camera& camera, Vec3 cellOffset = kCellOffset)
{
    constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;
    const float yaw = camera.yawDegrees * kRadiansPerDegree, pitch = camera.pitchDegrees * kRadiansPerDegree;
    const Vec3 ahead{std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
    const Mat4 view = platform::lookAt(camera.eye, camera.eye + ahead, {0, 1, 0});
    const Mat4 projection =
        platform::perspectiveFov(camera.verticalFovDegrees * kRadiansPerDegree, kAspect, kNear, kFar);
    return platform::multiply(platform::translation(cellOffset), platform::multiply(view, projection));
}

// A box given by where it lies from the eye, in the cell's own coordinates.
MeshBounds besideEye(Vec3 low, Vec3 high, Vec3 eye = kEye)
{
    const Vec3 fromCell = eye - kCellOffset;
    return {fromCell + low, fromCell + high};
}

// Whether any point of the box lies inside the exact view: each face, clipped by the view's six sides in clip space,
// leaves something. (A view wholly inside a box would escape this, but the boxes here are far smaller than the view.)
bool reachesView(const Mat4& toClip, const MeshBounds& box)
{
    using Homogeneous = std::array<double, 4>;
    const auto clipOf = [&](double x, double y, double z) {
        Homogeneous point{};
        for (int k = 0; k < 4; ++k)
            point[size_t(k)] = x * toClip.m[0][k] + y * toClip.m[1][k] + z * toClip.m[2][k] + toClip.m[3][k];
        return point;
    };
    // -w <= x <= w, -w <= y <= w and 0 <= z <= w, each as a form that is not negative inside.
    constexpr Homogeneous kSides[] = {{1, 0, 0, 1},  {-1, 0, 0, 1}, {0, 1, 0, 1},
                                      {0, -1, 0, 1}, {0, 0, 1, 0},  {0, 0, -1, 1}};
    const auto reaches = [&](std::vector<Homogeneous> polygon) {
        for (const Homogeneous& side : kSides) {
            const auto inside = [&](const Homogeneous& p) {
                return side[0] * p[0] + side[1] * p[1] + side[2] * p[2] + side[3] * p[3];
            };
            std::vector<Homogeneous> kept;
            for (size_t i = 0; i < polygon.size(); ++i) {
                const Homogeneous& a = polygon[i];
                const Homogeneous& b = polygon[(i + 1) % polygon.size()];
                const double da = inside(a), db = inside(b);
                if (da >= 0)
                    kept.push_back(a);
                if ((da >= 0) != (db >= 0)) {
                    const double share = da / (da - db);
                    kept.push_back({a[0] + (b[0] - a[0]) * share, a[1] + (b[1] - a[1]) * share,
                                    a[2] + (b[2] - a[2]) * share, a[3] + (b[3] - a[3]) * share});
                }
            }
            polygon = std::move(kept);
            if (polygon.empty())
                return false;
        }
        return true;
    };
    const double xs[] = {box.low.x, box.high.x}, ys[] = {box.low.y, box.high.y}, zs[] = {box.low.z, box.high.z};
    for (int side = 0; side < 2; ++side) {
        if (reaches({clipOf(xs[side], ys[0], zs[0]), clipOf(xs[side], ys[1], zs[0]), clipOf(xs[side], ys[1], zs[1]),
                     clipOf(xs[side], ys[0], zs[1])}) ||
            reaches({clipOf(xs[0], ys[side], zs[0]), clipOf(xs[1], ys[side], zs[0]), clipOf(xs[1], ys[side], zs[1]),
                     clipOf(xs[0], ys[side], zs[1])}) ||
            reaches({clipOf(xs[0], ys[0], zs[side]), clipOf(xs[1], ys[0], zs[side]), clipOf(xs[1], ys[1], zs[side]),
                     clipOf(xs[0], ys[1], zs[side])}))
            return true;
    }
    return false;
}

TEST(TerrainViewCulling, LeavesOutOnlyTheCellsThatMissTheView)
{
    // Looking along x and z at once, the view's near corners and its left side lie at x above the eye's, although a
    // box to the left of the eye reaches past both the near end and the left side.
    const Camera halfRight{.yawDegrees = 45};
    // Thirty degrees from z toward x.
    const Vec3 kAslant{0.5f, 0, std::sqrt(3.0f) / 2};
    const struct {
        const char* where;
        Camera camera;
        MeshBounds box;
        bool shows;
    } cases[] = {
        {"ground ahead, below the eye", {}, besideEye({-32, -40, 10}, {32, -10, 64}), true},
        {"ground wholly behind", {}, besideEye({-32, -40, -64}, {32, 10, -1}), false},
        {"just over the near end", {}, besideEye({-1, -1, 0.1f}, {1, 1, 0.25f}), true},
        {"wholly short of the near end", {}, besideEye({-1, -1, -5}, {1, 1, 0.15f}), false},
        {"to the left, past the near end and the left side", halfRight, besideEye({-64, -40, -64}, {-0.05f, 10, 1}),
         false},
        {"the same, reaching the near end's left corner", halfRight, besideEye({-64, -40, -64}, {0.05f, 10, 1}), true},
        {"below and behind a camera looking down",
         {.pitchDegrees = -50},
         besideEye({-64, -40, -64}, {64, -0.5f, -0.3f}),
         false},
        {"a sliver inside the far end", {}, besideEye({-32, -40, kFar - 0.5f}, {32, 10, kFar + 60}), true},
        {"a corner inside the far end, looking aslant",
         {.yawDegrees = 30},
         besideEye(kAslant * (kFar - 0.5f) + Vec3{0, -40, 0}, kAslant * (kFar - 0.5f) + Vec3{60, 10, 60}),
         true},
        {"beyond the far end", {}, besideEye({-32, -40, kFar + 20}, {32, 10, kFar + 80}), false},
    };
    for (const auto& [where, camera, box, shows] : cases) {
        const Mat4 clip = toClip(camera);
        ASSERT_EQ(reachesView(clip, box), shows) << where << " (the case itself)";
        EXPECT_EQ(!terrain_IsOutOfView(clip, box), shows) << where;
    }
}

// Cells about the camera, and cells with a corner just inside the far end of the view, from many poses: none that
// reaches the view is left out. Every other pose looks along an axis of the map, where the faces of a box at the far
// end lie parallel to it.
TEST(TerrainViewCulling, NeverLeavesOutACellThatReachesTheView)
{
    std::mt19937 random(7);
    const auto between = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    int leftOut = 0, reaching = 0;
    for (int pose = 0; pose < 40000; ++pose) {
        const bool alongAxis = pose % 2;
        const Camera camera{.eye = {between(0, 4096), between(1, 120), between(0, 4096)},
                            .yawDegrees = alongAxis ? 90 * std::floor(between(0, 4)) : between(-180, 180),
                            .pitchDegrees = alongAxis ? 0 : between(-85, 85),
                            .verticalFovDegrees = between(20, 90)};
        const Vec3 cellOffset{std::floor(camera.eye.x / 64) * 64, 0, std::floor(camera.eye.z / 64) * 64};
        const Mat4 clip = toClip(camera, cellOffset);
        const Vec3 eye = camera.eye - cellOffset;
        MeshBounds box;
        if (pose % 4 < 2) {
            const float yaw = between(-3.15f, 3.15f), pitch = between(-1.5f, 1.5f);
            const Vec3 toward{std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
            const Vec3 middle = eye + toward * between(0, 3);
            const Vec3 half{between(0.01f, 32), between(0.01f, 32), between(0.01f, 32)};
            box = {middle - half, middle + half};
        } else {
            // The box's corner nearest to the eye along the view lies on the middle of the view.
            const Vec3 ahead =
                platform::normalize(platform::transformCoord({0, 0, 0.5f}, *platform::inverse(clip)) - eye);
            const Vec3 corner = eye + ahead * (kFar - between(0.01f, 1.5f));
            const float size = between(1, 64);
            box = {corner, corner};
            for (float Vec3::*axis : {&Vec3::x, &Vec3::y, &Vec3::z})
                (ahead.*axis > 0 ? box.high.*axis : box.low.*axis) += ahead.*axis > 0 ? size : -size;
        }
        const bool outOfView = terrain_IsOutOfView(clip, box);
        const bool reaches = reachesView(clip, box);
        leftOut += outOfView;
        reaching += reaches;
        if (outOfView && reaches)
            ADD_FAILURE() << "pose " << pose << ": a cell that reaches the view is left out";
    }
    EXPECT_GT(leftOut, 200) << "the test still leaves cells out";
    EXPECT_GT(reaching, 10000) << "the cells at the far end reach the view";
}

} // namespace
