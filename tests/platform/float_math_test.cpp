/*
 * Runs vectors through the matrix functions and compares the results with points worked out by
 * hand, which fixes the handedness, the order of multiplication and the depth range.
 */
#include "platform/float_math.h"

#include <gtest/gtest.h>
#include <numbers>

using namespace platform;

namespace {

constexpr float kQuarter = std::numbers::pi_v<float> / 2;

TEST(FloatMath, MatricesAreLeftHandedAndApplyToRowVectors)
{
    const Mat4 camera = lookAt({5, 0, 0}, {6, 0, 0}, {0, 1, 0});
    // The quarter-turn lens sees as far up as ahead. From the camera at x = 5, the point (8, 3, 0)
    // is 3 ahead and 3 up: the top middle of the viewport, (60, 20). It lies on the far plane, so
    // its depth is the viewport's maximum of 0.5.
    const Mat4 lens = perspectiveFov(kQuarter, 2, 1, 3);
    const struct {
        const char* what;
        Vec3 result, expected;
    } cases[] = {
        {"about x", transformNormal({0, 1, 0}, rotationX(kQuarter)), {0, 0, 1}},
        {"about y", transformNormal({0, 0, 1}, rotationY(kQuarter)), {1, 0, 0}},
        {"about z", transformNormal({1, 0, 0}, rotationZ(kQuarter)), {0, 1, 0}},
        {"quaternion",
         transformNormal({0, 0, 1}, rotationQuaternion(quaternionRotationAxis({0, 3, 0}, kQuarter))),
         {1, 0, 0}},
        {"roll, pitch, yaw", transformNormal({1, 0, 0}, rotationYawPitchRoll(kQuarter, kQuarter, kQuarter)), {1, 0, 0}},
        {"order", transformCoord({}, multiply(translation({1, 0, 0}), rotationZ(kQuarter))), {0, 1, 0}},
        {"view", transformCoord({7, 1, -3}, camera), {3, 1, 2}},
        {"inverse", transformCoord({3, 1, 2}, *inverse(camera)), {7, 1, -3}},
        {"near plane", transformCoord({2, 1, 1}, lens), {1, 1, 0}},
        {"pixels", project({8, 3, 0}, {10, 20, 100, 50, 0, 0.5f}, lens, camera, Mat4::identity()), {60, 20, 0.5f}},
        {"zero vector", normalize({}), {}},
    };
    for (const auto& [what, result, expected] : cases)
        EXPECT_LT(length(result - expected), 1e-4f) << what;
    EXPECT_FALSE(inverse(Mat4{}));
}

} // namespace
