/*
 * Turns a camera into a focal length, screen centre, transforms and two sets of bounding planes,
 * then tests spheres against one set. view_Setup must run before view_TestSphere, which reads the
 * planes, focal length and centre left in the ViewVolume. The camera planes serve that fixed-point
 * test; the world planes are floats in the device's axes. The test leaves its flags in the same
 * ViewVolume, so the next sphere overwrites them.
 */
#include "render/view_volume.h"

#include "core/base/maths.h"
#include "render/environment/env_transitions.h"

#include <cmath>

ViewVolume view_Volume;

namespace {

// Must keep the order in which setUpCameraPlanes lists its planes, because view_TestSphere pairs
// the two by index.
constexpr ViewClip kPlaneFlags[kViewPlaneCount] = {ViewClip::Near, ViewClip::Left, ViewClip::Right, ViewClip::Top,
                                                   ViewClip::Bottom};
constexpr ViewClipFlags kEveryPlane{ViewClip::Near, ViewClip::Left, ViewClip::Right, ViewClip::Top, ViewClip::Bottom};
constexpr Fixed kTouchMargin = fixed_FromFloat(1.125);
constexpr Fixed kScreenFillingRadius = fixed_FromUnits(1024);

struct HalfAngles {
    double across;
    double upwards;
};

HalfAngles setUpProjection(ViewVolume& view)
{
    const double across = view.fieldOfView * kPi / (180.0 * kFixedOne) / 2;
    view.clipWidth = view.clip.x2 - view.clip.x1 + 1;
    view.clipHeight = view.clip.y2 - view.clip.y1 + 1;
    // Half the width over the tangent of the half angle: 640 pixels at 90 degrees give about 320.
    // The vertical angle is then derived from this length and the clip height.
    view.focalLength = math_FloatToInt(view.clipWidth * 0.5 / std::tan(across) + 0.5);
    view.centreX = (view.clipWidth >> 1) + view.clip.x1;
    view.centreY = (view.clipHeight >> 1) + view.clip.y1;
    return {across, std::atan2((view.clipHeight + 1) >> 1, view.focalLength)};
}

SinCos exactSinCos(double radians)
{
    return {math_FloatToInt(std::sin(radians) * kRotationOne), math_FloatToInt(std::cos(radians) * kRotationOne)};
}

void setUpCameraPlanes(ViewVolume& view, HalfAngles angles)
{
    const SinCos h = exactSinCos(angles.across);
    const SinCos v = exactSinCos(angles.upwards);
    view.cameraPlanes = {{
        {{kRotationOne, 0, 0}, kViewNearDistance},
        {{h.sin, -h.cos, 0}, 0},
        {{h.sin, h.cos, 0}, 0},
        {{v.sin, 0, -v.cos}, 0},
        {{v.sin, 0, v.cos}, 0},
    }};
}

void setUpTransforms(ViewVolume& view)
{
    view.heading = math_SinCos(view.pose.heading);
    view.pitch = math_SinCos(view.pose.pitch);
    view.roll = math_SinCos(view.pose.roll);

    view.worldToCamera = math_FixedTranslation(-view.pose.position);
    view.viewMatrix = math_MatrixTranslation(math_FixedToD3DVector(-view.pose.position));
    for (const auto& [axis, turn] : {std::pair{Axis::Z, view.heading}, {Axis::Y, view.pitch}, {Axis::X, view.roll}}) {
        // Negating the sine inverts the turn, since the world has to turn against the camera.
        const SinCos back{-turn.sin, turn.cos};
        view.worldToCamera = math_FixedMultiply(math_FixedRotationAxis(axis, back), view.worldToCamera);
        // The device's axes are mirrored, so there the same turn goes the other way.
        view.viewMatrix = math_MatrixMultiply(view.viewMatrix, math_MatrixRotationAxisSinCos(axis, turn));
    }
}

void setUpWorldPlanes(ViewVolume& view, HalfAngles angles)
{
    const auto sinH = float(std::sin(angles.across));
    const auto cosH = float(std::cos(angles.across));
    const auto sinV = float(std::sin(angles.upwards));
    const auto cosV = float(std::cos(angles.upwards));
    const Vec3 normals[kViewPlaneCount] = {
        {cosH, 0, sinH}, {-cosH, 0, sinH}, {0, -cosV, sinV}, {0, cosV, sinV}, {0, 0, 1}};

    // Needs the view matrix from setUpTransforms. The near plane made here passes through the
    // camera itself, without kViewNearDistance.
    const Mat4 cameraToWorld = math_MatrixInverse(view.viewMatrix);
    for (int i = 0; i < kViewPlaneCount; ++i) {
        const Vec3 normal = math_TransformNormal(cameraToWorld, normals[i]);
        view.worldPlanes[i] = {normal, -dot(math_MatrixGetTranslation(cameraToWorld), normal)};
    }
}

Fixed distanceInside(const CameraPlane& plane, const FixedVec3& point)
{
    const FixedVec3& n = plane.normal;
    // A 10.22 normal times a 16.16 coordinate needs 64 bits; the shift brings the sum back to
    // 16.16.
    const std::int64_t along = std::int64_t(n.x) * point.x + std::int64_t(n.y) * point.y + std::int64_t(n.z) * point.z;
    return Fixed(along >> kRotationShift) - plane.distance;
}

void project(ViewVolume& view, FixedVec3& centre, Fixed radius)
{
    // 2^32 over a 16.16 depth is its reciprocal in 16.16: a depth of 2 units gives 0.5, and a
    // focal length of 320 makes that 160 pixels per unit.
    const auto scale = Fixed((std::int64_t(1) << 32) / centre.x * view.focalLength);
    view.lastProjectedRadius = fixed_Mul(scale, radius);
    centre = {fixed_FromUnits(view.centreX) - fixed_Mul(scale, centre.y),
              fixed_FromUnits(view.centreY) - fixed_Mul(scale, centre.z), centre.x};
}

} // namespace

void view_Setup(ViewVolume& view, const ViewCamera& camera)
{
    static_cast<ViewCamera&>(view) = camera;
    const HalfAngles angles = setUpProjection(view);
    setUpCameraPlanes(view, angles);
    setUpTransforms(view);
    setUpWorldPlanes(view, angles);
}

ViewClipFlags view_TestSphere(ViewVolume& view, FixedVec3& centre, Fixed radius)
{
    // Set first, so that both early returns report Outside; lastProjectedRadius then keeps its
    // earlier value.
    view.lastFlags = ViewClip::Outside;
    if (centre.x - kViewNearDistance - radius > env_State.viewDistance.current)
        return view.lastFlags;

    // A radius of 8 units gives a margin of 9: a centre 8.5 inside a plane still touches it, while
    // one more than 8 outside ends the test.
    const Fixed margin = fixed_Mul(radius, kTouchMargin);
    ViewClipFlags touched;
    for (int i = 0; i < kViewPlaneCount; ++i) {
        const Fixed inside = distanceInside(view.cameraPlanes[i], centre);
        if (inside < -radius)
            return view.lastFlags;
        touched.set(kPlaneFlags[i], inside <= margin);
    }

    // project divides by the depth, so a depth of zero or less must not get past here.
    if (centre.x < radius || centre.x <= 0) {
        view.lastProjectedRadius = kScreenFillingRadius;
        return view.lastFlags = kEveryPlane;
    }
    project(view, centre, radius);
    return view.lastFlags = touched;
}
