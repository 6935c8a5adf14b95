#pragma once

// Where a level plane lies on the screen under the current viewport and camera. World points are in the device's axes.

#include "core/base/function_ref.h"
#include "core/base/maths.h"

#include <optional>

// A line across the viewport, parallel to the horizon.
struct ScreenLine {
    Vec2 left;
    Vec2 right;
};

struct Horizon {
    Vec2 point;
    float slope = 0; // The change of x for each unit of y.
    Vec2 nearer;     // A step of one pixel away from it, over the plane.
};

// Where the eye's ray through a pixel meets a plane.
struct PlaneHit {
    Vec3 point;
    float depth = 0;
    float steepness = 0; // The sine of the angle at which it does.
};

// None when the plane is out of view. When it fills the view, the point is the viewport's far corner.
std::optional<Horizon> water_FindHorizon(float planeHeight);

// None when the line misses the viewport.
std::optional<ScreenLine> water_ClipLine(Vec2 point, float slope);

PlaneHit water_CastRay(Vec2 pixel, float planeHeight);

// Visits up to 1024 lines from the horizon to the edge of the view. The visitor returns how many pixels on the next
// one lies.
void water_ForEachRow(float planeHeight, FunctionRef<int(const ScreenLine& line)> visit);
