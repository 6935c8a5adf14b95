#pragma once

// The ground's decoded cells on the device: a cache for each level of detail, sized by the terrain detail setting.

#include "render/terrain/cell_cache.h"

// The ground's caches and the foliage's.
void terrain_CreateGeometry();
void terrain_ReleaseGeometry();

// The detail fraction is 0..1.
void lod_BuildLevels(float detailFraction);
void lod_RebuildGeometry();
void lod_ReleaseGeometry();

// Decodes at most `most` of the cells that are not cached, and returns how many it did.
int lod_PrepareCells(int level, std::span<const CellKey> keys, int most);

// How many cells of the level can be cached at once.
int lod_SlotCount(int level);

// Fraction 0 gives the cell's finest mesh and 15 its coarsest.
std::optional<CellDraw> lod_GetCellDraw(int level, CellKey key, int fraction);
