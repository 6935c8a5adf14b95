#pragma once

// Grass and shrubs near the camera. They are no objects: each cell of 16 x 16 units scatters up to 36 copies of a
// layer's model from a seed of its own, so that the same plants always stand in the same places.

#include "platform/float_math.h"
#include "render/terrain/cell_cache.h"

// Placed within its quadrant, like a TerrainVertex.
struct FoliageVertex {
    platform::Vec3 position;
    platform::Vec3 normal;
    std::uint32_t diffuse;
    platform::Vec2 uv0;
    platform::Vec2 uv1;
};

// A cell key that also has the sector's row in bits 10-14 and its column in bits 26-30.
constexpr CellKey foliage_Key(int sectorRow, int sectorColumn, int row, int column)
{
    return cell_Key((sectorRow * kTerrainMapSize + row) & 0x7FFF, (sectorColumn * kTerrainMapSize + column) & 0x7FFF);
}

void foliage_SetDefinitions(const std::array<FoliageDef, kFoliageLayerCount>& definitions);
void foliage_LoadModels();
void foliage_ForgetModels();

void foliage_RestoreLayers();
void foliage_ReleaseLayers();

void foliage_LoadLayerCells(int layer, std::span<const CellKey> keys);

// None for a cell that is not cached or has no plants. Otherwise the layer's material is set up for drawing it.
std::optional<CellDraw> foliage_GetCell(int layer, CellKey key);

// The layer must have a model, and the outputs room for 36 copies of it.
LodStrip foliage_PlaceCell(int layer, CellKey key, std::span<FoliageVertex> vertices, std::span<std::uint16_t> indices);
