#pragma once

// The view that is being drawn: its camera transform, its projection, and the planes that bound it. Every pass sets it
// up before it draws, and then tests bounding spheres against it.

#include "core/base/fixed_matrix.h"
#include "core/base/flags.h"
#include "platform/float_math.h"

// Pixels, both corners included.
struct ViewRect {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

struct ViewCamera {
    PosAngles pose;
    int screenWidth = 0;
    int screenHeight = 0;
    ViewRect clip;
    Fixed fieldOfView = 0; // Horizontal, in degrees.
};

// The planes that a sphere touches, or Outside alone.
enum class ViewClip : std::uint32_t { Outside = 1, Near = 2, Left = 4, Right = 8, Top = 16, Bottom = 32 };
using ViewClipFlags = Flags<ViewClip>;

// In camera space, where x is forward, y left and z up. The normal is 10.22 and points inwards.
struct CameraPlane {
    FixedVec3 normal;
    Fixed distance = 0;
};

// In the device's axes; a point is inside when dot(normal, point) + d >= 0.
struct WorldPlane {
    platform::Vec3 normal;
    float d = 0;
};

constexpr Fixed kViewNearDistance = kFixedOne / 32;
constexpr int kViewPlaneCount = 5;

struct ViewVolume : ViewCamera {
    int clipWidth = 0;
    int clipHeight = 0;
    int focalLength = 0; // Pixels.
    int centreX = 0;
    int centreY = 0;
    SinCos heading;
    SinCos pitch;
    SinCos roll;
    std::array<CameraPlane, kViewPlaneCount> cameraPlanes; // Near, left, right, top, bottom.
    FixedMatrix worldToCamera;
    platform::Mat4 viewMatrix;
    std::array<WorldPlane, kViewPlaneCount> worldPlanes; // Left, right, top, bottom, near.

    // Of the last sphere tested; the radius is in 16.16 pixels.
    ViewClipFlags lastFlags;
    Fixed lastProjectedRadius = 0;
};

extern ViewVolume view_Volume;

void view_Setup(ViewVolume& view, const ViewCamera& camera);

// The centre is given in camera space. For a sphere in view it becomes the screen position (x and y, 16.16 pixels) and
// the depth (z), unless the sphere reaches the camera: that one touches every plane and keeps its centre.
ViewClipFlags view_TestSphere(ViewVolume& view, FixedVec3& centre, Fixed radius);
