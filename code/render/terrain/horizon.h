#pragma once

// What the nearer ground hides of the ground beyond it. Seen from the camera, the land drawn so far rises in each
// direction to a horizon; a box that lies wholly below it, and farther off than all the land that makes it, cannot show
// a pixel. The land is taken at the lowest that its meshes reach over each square of their grids, and held a little
// lower and narrower still, so that what the horizon hides lies behind drawn ground by more than the depth buffer can
// tell apart. Points are in the device's axes, with the height second.

#include "platform/float_math.h"
#include "render/terrain/cell_cache.h"

#include <array>

struct GroundHorizon {
    static constexpr int kDirections = 2048; // Around the camera.

    platform::Vec3 eye;
    // In each direction: the steepest rise (height over distance on the map) below which the ground hides all, and
    // the farthest, on the map, that the ground that makes it lies.
    std::array<float, kDirections> rise;
    std::array<float, kDirections> reach;
};

void horizon_Begin(GroundHorizon& horizon, platform::Vec3 eye);

// A drawn mesh, placed by the offset, joins the land that hides what lies beyond.
void horizon_AddGround(GroundHorizon& horizon, const MeshHeights& heights, platform::Vec3 offset);

bool horizon_Hides(const GroundHorizon& horizon, const MeshBounds& box);

// How a drawn mesh lies about the camera. The horizon holds only while the camera is well above all the ground around
// it: every line of sight that ends under the land has then passed through drawn land in front of the near plane.
struct GroundUnderEye {
    bool coversEye = false;
    bool tooNear = false; // Some of it reaches up close to the camera.
};

GroundUnderEye horizon_GroundUnder(platform::Vec3 eye, const MeshHeights& heights, platform::Vec3 offset);
