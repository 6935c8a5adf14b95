/*
 * Checks the view volume built by view_Setup: its sphere test, which also projects the centre to
 * the screen, and its two camera transforms. Camera space has x ahead, y left and z up.
 */
#include "render/view_volume.h"

#include "core/base/maths.h"
#include "render/environment/env_transitions.h"

#include <gtest/gtest.h>

namespace {

constexpr FixedVec3 point(double x, double y, double z)
{
    return {fixed_FromFloat(x), fixed_FromFloat(y), fixed_FromFloat(z)};
}

ViewVolume viewFrom(const PosAngles& pose)
{
    // This bounds how far the view reaches, so it has to be set before view_Setup.
    env_State.viewDistance.current = fixed_FromUnits(500);
    ViewVolume view;
    view_Setup(view, {pose, 640, 480, {0, 0, 639, 479}, fixed_FromUnits(90)});
    return view;
}

TEST(ViewVolume, SpheresAreCulledOrToldWhichPlanesTheyTouch)
{
    ViewVolume view = viewFrom({});
    const struct {
        FixedVec3 centre;
        std::uint32_t flags;
    } cases[] = {
        {point(100, 0, 0), 0},    {point(100, 100, 0), 4}, {point(100, -100, 0), 8}, {point(100, 0, 75), 16},
        {point(100, 0, -75), 32}, {point(100, 104, 0), 1}, {point(501, 0, 0), 0},    {point(503, 0, 0), 1},
        {point(-1.9, 0, 0), 62},  {point(-2, 0, 0), 1},
    };
    for (auto [centre, flags] : cases)
        EXPECT_EQ(view_TestSphere(view, centre, fixed_FromUnits(2)).bits, flags) << centre.x << " " << centre.y;

    FixedVec3 centre = point(32, 8, 4);
    view_TestSphere(view, centre, kFixedOne);
    // The centre is overwritten with its screen position: 320 - 320 * 8 / 32 = 240 across and 240
    // - 320 * 4 / 32 = 200 down.
    EXPECT_EQ(centre, point(240, 200, 32));
    EXPECT_EQ(view.lastProjectedRadius, fixed_FromUnits(10));
}

TEST(ViewVolume, BothTransformsUndoTheCamerasPose)
{
    const PosAngles pose{point(100, -50, 20), angle_FromDegrees(70), angle_FromDegrees(-25), angle_FromDegrees(15)};
    const ViewVolume view = viewFrom(pose);
    const FixedVec3 seen = math_TransformPoint(math_BuildObjectMatrix(pose), point(30, 5, -2));

    EXPECT_LT(math_ApproxDistPoints(math_TransformPoint(view.worldToCamera, seen), point(30, 5, -2)), kFixedOne / 4);
    const Vec3 onDevice = math_FixedToD3DVector(seen);
    EXPECT_LT(length(math_TransformCoord(view.viewMatrix, onDevice) - Vec3{-5, -2, 30}), 0.25f);
    // The distance from the left plane is (30 - 5) * 0.7071.
    EXPECT_NEAR(dot(view.worldPlanes[0].normal, onDevice) + view.worldPlanes[0].d, 25 * 0.7071f, 0.25f);
}

} // namespace
