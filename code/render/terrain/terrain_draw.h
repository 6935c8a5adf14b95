#pragma once

// Draws the ground and the foliage that terrain_RenderView chose, with the camera and the fog already set.

#include "render/terrain/quadtree.h"

void terrain_RenderViewLit(const TerrainView& view);

// Leaves the lighting states to the caller.
void terrain_DrawView(const TerrainView& view);

// Whether the last ground drawn had every listed cell at hand.
bool terrain_DrewWholeList();
