#pragma once

// What a segment of a round's flight hits.

#include "core/base/fixed.h"

#include <span>

struct WorldObject;

// Whether the segment passes through a polygon of any of the objects.
bool rounds_SegmentHitsModels(std::span<WorldObject> objects, const FixedVec3& start, const FixedVec3& end);
