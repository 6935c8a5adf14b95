// Whether a mesh of ground or plants can be left out of a view. A mesh is left out only when no point of its box lies
// in the view, taken a little larger than it is, so that no pixel that the device would draw is ever lost.
#pragma once

#include "core/base/maths.h"
#include "render/terrain/cell_cache.h"

// toClip carries the box's own coordinates to the device's clip space: world, view and projection in one.
bool terrain_IsOutOfView(const Mat4& toClip, const MeshBounds& box);

// The cheaper half of that test: whether the box lies wholly beyond one side of the view or beyond one of its ends.
// It misses some boxes that the whole test finds, never the other way round.
bool terrain_IsBeyondViewSide(const Mat4& toClip, const MeshBounds& box);
