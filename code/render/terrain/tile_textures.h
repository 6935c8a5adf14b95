#pragma once

// Each cell of ground that is drawn has a small texture of its own, painted once from the colour map, the placed tiles,
// the marks and the shadows of what stands on it. A cache of these render targets follows the camera.

#include "render/terrain/quadtree.h"

// A cell under dynamic lights is drawn once for each light, then OverLights and then AddedToLights.
enum class CellMaterial { Detailed, OverLights, AddedToLights, Clipped };

void terrain_CreateTargets();
void terrain_ReleaseTargets();

// The textures used by this preparation and the one before are safe from eviction.
void terrain_CountPreparation();

// Paints the cell's texture unless it is cached. Call between Ghw.SaveRenderTarget and Ghw.RestoreRenderTarget.
void terrain_UpdateTileTexture(const PlacedCell& cell);

// A cell whose texture found no room is drawn without one.
void terrain_SetCellMaterial(const PlacedCell& cell, CellMaterial kind);

// Takes the textures of these cells out of the cache and holds them apart, for a view that is shown later while other
// views use the cache in between. Once they are offered, a cell that is asked for takes its held texture back in place
// of being painted afresh, unless something that was painted into it has changed. The rest go with
// terrain_ReleaseHeldTiles.
void terrain_HoldTileTextures(std::span<const VisibleCell> cells);
void terrain_OfferHeldTiles();
void terrain_ReleaseHeldTiles();

// Drops the textures that touch the rectangle, held ones too; `low` has the smaller x and y.
void terrain_InvalidateTiles(const FixedVec3& low, const FixedVec3& high);
void terrain_EmptyTileSlots();
