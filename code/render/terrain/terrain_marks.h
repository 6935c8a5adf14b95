#pragma once

// Scorch and burn marks on the ground. They are painted into the cached tile textures, so they cost nothing per frame.
// Also the terrain's part in losing and restoring the device.

#include "core/base/fixed.h"

#include <span>

constexpr int kMaxTerrainMarks = 4096;

// Stamps 0 to 2 are scorches, and 3 has no picture.
constexpr int kScorchStampCount = 3;
constexpr int kBurnStamp = 4;
constexpr int kMarkStampCount = 5;

struct TerrainMark {
    int stamp = 0;
    Fixed x0 = 0;
    Fixed y0 = 0;
    Fixed x1 = 0;
    Fixed y1 = 0;
};

std::span<const TerrainMark> terrain_GetMarks();

// A full table ignores further marks.
void terrain_AddMark(int stamp, Fixed x, Fixed y, Fixed halfWidth, Fixed halfHeight);

// Impact kind 1 leaves a small scorch, 2 and 7 a large one, 8 a burn, and any other nothing.
void terrain_AddMarkByImpact(Fixed x, Fixed y, int impactKind);
void terrain_AddMarkSized(Fixed x, Fixed y, int impactKind, Fixed halfExtent);

// Has the ground between the corners painted again; `low` has the smaller x and y.
void terrain_InvalidateArea(const FixedVec3& low, const FixedVec3& high);

void terrain_ResetMarks();

void terrain_ReleaseDeviceObjects();
void terrain_RestoreDeviceObjects();
