/*
 * Answers which quadrant a world sector shows, wrapping or repeating the edge outside the map.
 */
#include "world/terrain/terrain_maps.h"

#include <algorithm>

TerrainMaps terrain_Maps;

namespace {

std::size_t sectorIndex(int sector, bool wraps)
{
    // Masking also suits negatives: sector -1 wraps to 15, where clamping gives 0.
    return std::size_t(wraps ? sector & (kSectorMapSize - 1) : std::clamp(sector, 0, kSectorMapSize - 1));
}

} // namespace

int terrain_GetQuadrant(int sectorRow, int sectorColumn)
{
    if (terrain_Maps.pyramid.empty())
        return kNoGround;
    const TerrainDef& definition = terrain_Maps.definition;
    const std::int32_t entry = definition.sectors[sectorIndex(sectorRow - definition.originY, definition.wrapY)]
                                                 [sectorIndex(sectorColumn - definition.originX, definition.wrapX)];
    // Entries are stored one higher, so 3 means quadrant 2.
    return entry >= 1 && entry <= 4 ? entry - 1 : kNoGround;
}
